/*
 * Writes translation entries as one XLIFF document and reads such a document back into a
 * TranslationFile. Writing is a single pass that appends to one string. Reading follows the events
 * of an XmlReader: a stack of open element names tells where each event stands, attributes and
 * character data collect in one Unit, and the unit's end tag turns that into an entry for the
 * gatherer. A unit that names no clear line is left out with a problem and reading goes on, while
 * an XML fault or a wrong root ends it. An XliffReader serves for one Read, which moves its result
 * out.
 */
#include "translation/xliff_file.h"

#include "translation/script_text.h"
#include "translation/utf8.h"
#include "translation/xml_reader.h"

#include <algorithm>

namespace {

// Works byte by byte, which suits UTF-8, since the characters replaced are ASCII and no longer
// sequence contains their bytes. A double quote needs its escape only inside an attribute, where
// it would end the value.
void AppendEscapedXml(std::string_view text, std::string& out, bool attribute)
{
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += attribute ? "&quot;" : "\""; break;
        case '\r': out += "&#xD;"; break; // a raw CR would be read as a line end
        default: out += c;
        }
    }
}

// A text as an element's content: each <XXXX> token a placeholder holding it.
void AppendContent(std::string_view text, std::string& out)
{
    // Numbered from 1 within each text, so a source and its target count separately.
    int placeholders = 0;
    size_t plain = 0;
    // `plain` is where the text not yet written starts. A '<' that opens no token is passed over
    // here and goes out escaped with the plain text around it. A text of "a", a token and "b"
    // becomes a, <ph id="1"> holding the escaped token, and b.
    for (size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
        if (UnitTokenAt(text, at) < 0)
            continue;
        AppendEscapedXml(text.substr(plain, at - plain), out, false);
        out += "<ph id=\"";
        AppendCount(++placeholders, out);
        out += "\">";
        AppendEscapedXml(text.substr(at, 6), out, false);
        out += "</ph>";
        // A token is six characters long: the two brackets and the four between them.
        plain = at + 6;
    }
    AppendEscapedXml(text.substr(plain), out, false);
}

// `from` is written without escaping, so it must be a plain word, as the literals passed by
// WriteXliff are.
void AppendNote(std::string_view from, std::string_view note, std::string& out)
{
    out += "        <note from=\"";
    out += from;
    out += "\">";
    AppendEscapedXml(note, out, false);
    out += "</note>\n";
}

// The element's name without its namespace prefix.
std::string_view LocalName(std::string_view name)
{
    const size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

bool StartsWith(std::string_view text, std::string_view start)
{
    // substr cuts at the end of the text, so a text shorter than `start` compares unequal rather
    // than failing.
    return text.substr(0, start.size()) == start;
}

// A trans-unit as it is read.
struct Unit {
    int32_t line = 0;
    std::string id, resname, restype, approved, state;
    std::string source, target;
    // Tells an empty target from none at all, which decides the line an entry is reported at.
    bool hasTarget = false;
    int32_t targetLine = 0;
    std::vector<std::string> notes;
    std::vector<std::pair<std::string, std::string>> locations; // source file and line number of each
};

class XliffReader {
public:
    explicit XliffReader(std::string_view text) : xml_(text) {}

    // An empty element yields a Start and an End too, so the stack stays balanced. Character data
    // counts only while a field is being captured; the blanks between elements are dropped.
    TranslationFile Read()
    {
        XmlEvent event;
        while (xml_.Next(event)) {
            if (event.kind == XmlEvent::Kind::Start)
                Start(event);
            else if (event.kind == XmlEvent::Kind::End)
                End();
            else if (capture_ != nullptr)
                *capture_ += event.text;
            // Only a root of another name clears this; nothing after it is read, so its problem is
            // the only one.
            if (!rootChecked_)
                return std::move(file_);
        }
        // Next returns false both at the end of the document and at a fault; the error text tells
        // them apart. Entries taken before the fault stay in the result.
        if (!xml_.Error().empty())
            file_.problems.push_back({xml_.ErrorLine(), xml_.Error()});
        return std::move(file_);
    }

private:
    // Pushes the element first, so that all depths compared here and in End count the element
    // itself.
    void Start(const XmlEvent& event)
    {
        const std::string_view name = LocalName(event.name);
        depth_.push_back(std::string(name));
        if (depth_.size() == 1) {
            rootChecked_ = name == "xliff";
            if (!rootChecked_)
                file_.problems.push_back({event.line, "the document is no XLIFF: its root is <" +
                                                          std::string(name.substr(0, 40)) + ">"});
            const std::string_view version = event.Attribute("version");
            // A missing version counts as one whose ids name lines.
            idsNameLines_ = version != "1.0" && version != "1.1";
            return;
        }
        // A trans-unit inside another does not start a new one; the outer unit stays open until
        // its own end tag.
        if (name == "trans-unit" && unitDepth_ == 0) {
            unitDepth_ = depth_.size();
            // Clears what the previous unit left, so that no note or location carries over.
            unit_ = Unit{};
            unit_.line = event.line;
            unit_.id = event.Attribute("id");
            unit_.resname = event.Attribute("resname");
            unit_.restype = event.Attribute("restype");
            unit_.approved = event.Attribute("approved");
            return;
        }
        // Inside a captured element, such as a <ph> in a source, nothing new starts: its text
        // simply joins the field.
        if (unitDepth_ == 0 || capture_ != nullptr)
            return;
        // Depth is checked along with the name, so a target nested deeper, as in an alternative
        // translation, is not taken for the unit's own.
        const size_t below = depth_.size() - unitDepth_; // 1: a child of the unit
        if (below == 1 && name == "source") {
            Capture(&unit_.source);
        } else if (below == 1 && name == "target") {
            unit_.hasTarget = true;
            unit_.targetLine = event.line;
            unit_.state = event.Attribute("state");
            Capture(&unit_.target);
        } else if (below == 1 && name == "note") {
            unit_.notes.emplace_back();
            Capture(&unit_.notes.back());
        } else if (below == 1 && name == "context-group") {
            // Set afresh for each context group, so that the contexts of a group with another
            // purpose are ignored.
            locationGroup_ = event.Attribute("purpose") == "location";
            if (locationGroup_)
                unit_.locations.emplace_back();
        } else if (below == 2 && name == "context" && locationGroup_) {
            // back() is the location added when this group opened; `locationGroup_` guarantees
            // there is one.
            const std::string_view type = event.Attribute("context-type");
            if (type == "sourcefile")
                Capture(&unit_.locations.back().first);
            else if (type == "linenumber")
                Capture(&unit_.locations.back().second);
        }
    }

    // Clearing first means that a repeated source or target replaces the earlier one. The pointer
    // may point into the unit's vectors; it stays good because Start adds to none of them while a
    // capture runs.
    void Capture(std::string* field)
    {
        field->clear();
        capture_ = field;
        captureDepth_ = depth_.size();
    }

    // The closing element is still on the stack during these comparisons, so the pop comes last. A
    // capture ends only at the element that began it, not at one inside it.
    void End()
    {
        if (depth_.size() == captureDepth_) {
            capture_ = nullptr;
            captureDepth_ = 0;
        }
        if (depth_.size() == unitDepth_ + 1 && depth_.back() == "context-group")
            locationGroup_ = false;
        // The depth is reset before Take, which may return early, so that the next trans-unit can
        // open in any case.
        if (depth_.size() == unitDepth_) {
            unitDepth_ = 0;
            Take();
        }
        depth_.pop_back();
    }

    // The unit's name for messages: its id as written, shortened.
    std::string UnitName() const
    {
        // Escaped so that a quote or a line of markup in the id cannot be confused with the
        // message around it.
        std::string shown;
        AppendEscapedXml(unit_.id.substr(0, 40), shown, true);
        return "trans-unit '" + shown + "'";
    }

    // The lines the unit names, or false after its problem: its locations
    // (several, as po2xliff writes an entry's references), and its resname
    // and id, which must name the line of its one location.
    bool UnitOffsets(std::vector<int32_t>* offsets)
    {
        struct Name {
            const char* what;
            std::string text;
        };
        // Locations come first: they may add several offsets, and the resname and id are then
        // compared with what they gave.
        std::vector<Name> names;
        for (const auto& [file, line] : unit_.locations)
            names.push_back({"location", file + ":" + line});
        const size_t locations = names.size();
        if (!unit_.resname.empty())
            names.push_back({"resname", unit_.resname});
        // Ids that merely number the units are left out, or they would be read as offsets.
        if (idsNameLines_ && !unit_.id.empty())
            names.push_back({"id", unit_.id});
        if (names.empty()) {
            file_.problems.push_back({unit_.line, UnitName() + " names no line: it has no offset as its id, "
                                                                "resname or location"});
            return false;
        }
        std::string first;
        for (size_t i = 0; i < names.size(); ++i) {
            const Name& name = names[i];
            int32_t at = 0;
            std::string shown;
            AppendEscapedXml(name.text.substr(0, 40), shown, true);
            if (!ParseLinePlace(name.text, &at)) {
                file_.problems.push_back({unit_.line, UnitName() + ": its " + name.what + " '" + shown +
                                                          "' is no line's offset"});
                return false;
            }
            const bool location = i < locations; // each names a line of its own
            // Locations of 16 and 32 give both offsets, and the same location twice gives one.
            // With no location, the resname sets the offset and the id must equal it.
            if (offsets->empty() || location) {
                if (std::find(offsets->begin(), offsets->end(), at) == offsets->end())
                    offsets->push_back(at);
                // Kept for the message about a later name that differs; after several locations it
                // names the last.
                first = std::string(name.what) + " " + FormatOffset(at);
            } else if (offsets->size() > 1 || at != offsets->front()) {
                file_.problems.push_back({unit_.line, UnitName() + ": its " + first + " and its " + name.what +
                                                          " " + FormatOffset(at) + " name different lines"});
                return false;
            }
        }
        return true;
    }

    // Runs at the unit's end tag, when all its children are known. Moving texts out of `unit_` is
    // fine because the next unit starts from an empty one; the id is kept for UnitName below.
    void Take()
    {
        if (unit_.restype == "x-gettext-domain-header")
            return;
        TranslationEntry entry;
        std::vector<int32_t> offsets;
        if (!UnitOffsets(&offsets))
            return;
        entry.reference = std::move(unit_.source);
        if (unit_.hasTarget) {
            entry.translation = std::move(unit_.target);
            // Only an explicit approved="no" counts against a target; a unit without the attribute
            // is judged by its state alone.
            entry.fuzzy = !entry.translation.empty() &&
                          (unit_.approved == "no" || unit_.state == "new" || StartsWith(unit_.state, "needs-"));
        }
        entry.fileLine = unit_.hasTarget ? unit_.targetLine : unit_.line;
        std::string record;
        int records = 0;
        for (const std::string& note : unit_.notes) {
            // The bound includes the size itself, so an empty note is still tried as one empty
            // line. Splitting at line feeds is enough, since the XML reader turns plain CR LF into
            // them.
            for (size_t at = 0; at <= note.size();) {
                size_t end = note.find('\n', at);
                if (end == std::string::npos)
                    end = note.size();
                const std::string_view line = std::string_view(note).substr(at, end - at);
                std::string text;
                // Once a line has set a page, later lines are no longer tried as a place.
                if (entry.page < 0)
                    ReadPlaceNote(line, entry);
                // A repeat of the record just seen is not counted, so the same record in two notes
                // still counts as one.
                if (ReadMadeFromNote(line, &text) && (records == 0 || text != record)) {
                    record = std::move(text);
                    ++records;
                }
                at = end + 1;
            }
        }
        // Two records that differ: none to trust.
        gatherer_.Add(entry, offsets, unit_.line, records == 1 ? &record : nullptr, UnitName() + ": ");
    }

    XmlReader xml_;
    TranslationFile file_;
    std::vector<std::string> depth_; // the elements open, by local name
    bool rootChecked_ = true;
    bool idsNameLines_ = true;
    // While this is not 0, the depth of a child is its distance from the unit.
    size_t unitDepth_ = 0; // depth of the open trans-unit, 0 outside one
    Unit unit_;
    bool locationGroup_ = false;
    std::string* capture_ = nullptr; // where character data goes
    size_t captureDepth_ = 0;
    // Built from `file_`, so it must stay declared after it: members are initialised in the order
    // of their declaration.
    EntryGatherer gatherer_{file_};
};

} // namespace

std::string WriteXliff(const std::vector<TranslationEntry>& entries, std::string_view language, LengthUnit lengthUnit)
{
    std::string out;
    // A rough size that saves reallocations on large files; the string still grows if it falls
    // short. The translation weighs more because the made-from note is built from it as well.
    size_t estimate = 512;
    for (const TranslationEntry& entry : entries)
        estimate += 320 + 2 * entry.reference.size() + 3 * entry.translation.size() + entry.moveNote.size();
    out.reserve(estimate);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<xliff version=\"1.2\" xmlns=\"urn:oasis:names:tc:xliff:document:1.2\">\n"
           "  <file original=\"";
    out += ScriptReferenceFile;
    // The reference image's language is nowhere recorded: "und", undetermined.
    out += "\" datatype=\"plaintext\" source-language=\"und\"";
    // With no language given the attribute is left out rather than written empty.
    if (!language.empty()) {
        out += " target-language=\"";
        AppendEscapedXml(language, out, true);
        out += '"';
    }
    out += ">\n    <body>\n";
    for (const TranslationEntry& entry : entries) {
        // An empty translation writes no target, which reads back as untranslated.
        const bool translated = !entry.translation.empty();
        out += "      <trans-unit id=\"";
        AppendOffset(entry.offset, out);
        out += "\" resname=\"";
        AppendOffset(entry.offset, out);
        out += "\" xml:space=\"preserve\"";
        if (HasHardLimit(entry)) {
            out += " maxwidth=\"";
            AppendCount(entry.maxLength, out);
            out += "\" size-unit=\"char\"";
        }
        // The approval and the state below are written from the same flag. On reading, the prefix
        // "needs-" of the state is what makes the entry fuzzy again.
        if (translated && !entry.fuzzy)
            out += " approved=\"yes\"";
        out += ">\n        <source>";
        // The texts go out with no indentation or line break around them, since blanks inside a
        // source or target are part of the text when read.
        AppendContent(entry.reference, out);
        out += "</source>\n";
        if (translated) {
            out += entry.fuzzy ? "        <target state=\"needs-review-translation\">"
                               : "        <target state=\"translated\">";
            AppendContent(entry.translation, out);
            out += "</target>\n";
        }
        if (const std::string place = PlaceNote(entry, lengthUnit); !place.empty())
            AppendNote("developer", place, out);
        if (!entry.moveNote.empty())
            AppendNote("developer", entry.moveNote, out);
        // Written for an untranslated entry too, from its empty text.
        AppendNote("translator", MadeFromNote(entry.translation), out);
        out += "      </trans-unit>\n";
    }
    out += "    </body>\n  </file>\n</xliff>\n";
    return out;
}

TranslationFile ReadXliff(std::string_view text)
{
    // Has to come first: the XML reader would take such bytes for a broken UTF-8 document and
    // report that instead.
    if (std::string utf16 = Utf16Problem(text); !utf16.empty())
        return {{}, {{0, std::move(utf16)}}, {}};
    return XliffReader(text).Read();
}
