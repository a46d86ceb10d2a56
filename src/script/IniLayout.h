// How a document's lines are reached by the reads of TIniList: which header is the one a
// section name finds, which lines lie in the body it reads, and which lines no read reaches.
// For tools that explain a script; the programs themselves never need it.
#pragma once

#include <string>
#include <vector>

class TIniList;

namespace ini {

enum class LineRole {
    Empty,         // no characters: ends a body
    Header,        // the header its name finds; its body is read
    SecondHeader,  // a later header of a name found above: neither it nor its body is read
    Body,          // in the body of a Header
    SecondBody,    // in the body of a SecondHeader
    Outside,       // in no body: before the first header, or after a line that ended a body
};

struct LineInfo {
    LineRole role = LineRole::Outside;
    int header = -1;       // the header line of its body (Body, SecondBody, headers themselves)
    int firstHeader = -1;  // SecondHeader and SecondBody: the header that is read instead
    int endedBy = -1;      // Outside after a body: the line that ended that body
};

// One entry per line of the document.
std::vector<LineInfo> DescribeLines(TIniList& document);

}  // namespace ini
