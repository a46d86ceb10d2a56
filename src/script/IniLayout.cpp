// How a document's lines are reached by its reads.
#include "script/IniLayout.h"

#include "script/IniList.h"
#include "script/IniText.h"

namespace ini {

// Walks the lines once from top to bottom and gives each its role, with header, first, second and
// endedBy holding the state of the body the walk is in. A header line opens a body, and looking up
// its own name tells whether a read would land on it or on another header. An empty line closes
// the body, and what follows is Outside until the next header.
std::vector<LineInfo> DescribeLines(TIniList& document) {
    const std::vector<std::string>& lines = document.GetLines();
    std::vector<LineInfo> info(lines.size());
    int header = -1, first = -1, endedBy = -1;
    bool second = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        LineInfo& li = info[i];
        if (IsHeader(line)) {
            // The header that a read of this name finds: the same lookup the reads use.
            const int found = document.FindSection(HeaderName(line));
            header = static_cast<int>(i);
            second = found != header;
            first = second ? found : -1;
            li.role = second ? LineRole::SecondHeader : LineRole::Header;
            li.header = header;
            li.firstHeader = first;
            continue;
        }
        if (line.empty()) {
            li.role = LineRole::Empty;
            if (header >= 0) endedBy = static_cast<int>(i);
            header = -1;
            continue;
        }
        if (header < 0) {
            li.role = LineRole::Outside;
            li.endedBy = endedBy;
            continue;
        }
        li.role = second ? LineRole::SecondBody : LineRole::Body;
        li.header = header;
        li.firstHeader = first;
    }
    return info;
}

}  // namespace ini
