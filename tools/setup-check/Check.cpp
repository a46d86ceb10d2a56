// setup-check's reading of a script. Every read goes through the wizard's own document and
// function library, so a line counts as read exactly when the wizard reads it. What is listed per
// line (files, shortcuts, findings) is kept as line numbers and message arguments and worded only
// as the report is written, so that memory stays a small multiple of the script's size.
//
// This file runs the passes in the wizard's order; each concern has a file of its own (see
// CheckerImpl.h).
#include "Check.h"

#include <algorithm>
#include <ostream>

#include "CheckerImpl.h"
#include "MessageTable.h"
#include "funcs/SetFunc.h"
#include "script/ScriptLimits.h"

namespace check {

namespace detail {

void Checker::Run() {
    report_.unreadable = !ReadBytes();
    if (!report_.unreadable) {
        CheckEncoding();
        // Lines as the wizard counts them, after a byte-order mark's conversion.
        MarkedTextToUtf8(bytes_);
        if (ini::CountLines(bytes_.data(), bytes_.size()) > MaxScriptLines) {
            Error(-1, msg::TooManyLines, {N(MaxScriptLines)});
            report_.unreadable = true;
        }
    }
    if (!report_.unreadable) {
        doc_.SetText(bytes_);
        bytes_ = std::string();
        info_ = ini::DescribeLines(doc_);
        ProgramGroupDir.clear();
        CheckSettings();
        CheckLayout();
        CheckDiskettes();
        info_ = std::vector<ini::LineInfo>();
        CheckModulesAndFiles();
        CheckShortcuts();
        CheckStart();
        CheckRegistry();
        CheckUninstallRules();
        BuildPlans();
    }
    order_.resize(findings_.size());
    for (size_t k = 0; k < order_.size(); ++k) order_[k] = static_cast<uint32_t>(k);
    std::stable_sort(order_.begin(), order_.end(), [this](uint32_t a, uint32_t b) {
        return findings_[a].line < findings_[b].line;
    });
}

}  // namespace detail

int CheckScript(const std::string& scriptPath, bool english, Format format, std::ostream& out) {
    detail::Checker checker(scriptPath, english);
    checker.Run();
    if (format == Format::Json)
        checker.WriteJson(out);
    else if (format == Format::Findings)
        checker.WriteFindings(out);
    else
        checker.WriteText(out);
    return checker.ExitCode();
}

}  // namespace check
