// A proof sheet as one self-contained HTML5 document: no script, no file or
// address outside itself (the style inline, the pictures as data: URIs), every
// text from outside escaped, readable on screen and on paper.
#pragma once

#include "report/report_content.h"

#include <string>

// The UTF-8 text of the document of `content`.
std::string WriteReportHtml(const ReportContent& content);
