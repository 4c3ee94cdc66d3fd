#include "report/progress_chart.h"
#include "report/progress_text.h"

// The chart's geometry in SVG user units (one CSS pixel when not scaled).
constexpr int32_t AxisWidth = 40;    // left of the bars: the percent labels
constexpr int32_t TopMargin = 8;
constexpr int32_t PlotHeight = 100;  // a bar of every line changed
constexpr int32_t LabelHeight = 52;  // below the bars: the page ranges, upright
constexpr int32_t BarPitch = 16;
constexpr int32_t BarWidth = 12;

// Appends ` name="value"`.
static void Attribute(std::string& out, const char* name, int32_t value)
{
    out += ' ';
    out += name;
    out += "=\"";
    out += std::to_string(value);
    out += '"';
}

static void Rect(std::string& out, const char* cls, int32_t x, int32_t y, int32_t width, int32_t height)
{
    out += "<rect class=\"";
    out += cls;
    out += '"';
    Attribute(out, "x", x);
    Attribute(out, "y", y);
    Attribute(out, "width", width);
    Attribute(out, "height", height);
    out += "/>";
}

// A label whose text ends at (x, y): upright (read bottom to top) or level.
static void Label(std::string& out, int32_t x, int32_t y, bool upright, const std::string& text)
{
    out += "<text";
    Attribute(out, "x", x);
    Attribute(out, "y", y);
    if (upright) {
        out += " transform=\"rotate(-90 " + std::to_string(x) + " " + std::to_string(y) + ")\"";
    }
    out += " text-anchor=\"end\">" + text + "</text>";
}

static void AppendBar(const ChangeCount& group, int32_t index, std::string& out)
{
    const int32_t x = AxisWidth + index * BarPitch + (BarPitch - BarWidth) / 2;
    const int32_t bottom = TopMargin + PlotHeight;
    // Rounded as diff --stat rounds its marks: any change shows.
    const int32_t height = ChangedShare(group, PlotHeight);
    const std::string range = std::to_string(group.firstPage) + "-" + std::to_string(group.lastPage);

    out += "<g><title>pages " + range + ": " + std::to_string(group.lines) + " lines, " +
           std::to_string(group.changed) + " changed (" + PercentText(group.changed, group.lines) +
           ")</title>";
    Rect(out, "whole", x, TopMargin, BarWidth, PlotHeight);
    Rect(out, "done", x, bottom - height, BarWidth, height);
    Label(out, x + BarWidth / 2 + 4, bottom + 4, true, range);
    out += "</g>\n";
}

void AppendProgressChart(const ChangeSummary& summary, std::string& out)
{
    const int32_t bars = static_cast<int32_t>(summary.groups.size());
    const int32_t width = AxisWidth + bars * BarPitch + 4;
    const int32_t height = TopMargin + PlotHeight + LabelHeight;
    const std::string size = std::to_string(width) + " " + std::to_string(height);
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"chart\" viewBox=\"0 0 " + size + "\"";
    Attribute(out, "width", width);
    Attribute(out, "height", height);
    out += " role=\"img\" aria-label=\"Share of the lines changed, ten pages to a bar\">\n"
           "<title>Share of the lines changed, ten pages to a bar</title>\n";
    // Grid lines and their labels at 0, 50 and 100 percent.
    for (int32_t percent = 0; percent <= 100; percent += 50) {
        const int32_t y = TopMargin + PlotHeight - percent * PlotHeight / 100;
        out += "<line class=\"grid\"";
        Attribute(out, "x1", AxisWidth - 4);
        Attribute(out, "y1", y);
        Attribute(out, "x2", width);
        Attribute(out, "y2", y);
        out += "/>";
        Label(out, AxisWidth - 6, y + 4, false, std::to_string(percent) + "%");
        out += '\n';
    }
    for (int32_t index = 0; index < bars; ++index)
        AppendBar(summary.groups[static_cast<size_t>(index)], index, out);
    out += "</svg>\n";
}
