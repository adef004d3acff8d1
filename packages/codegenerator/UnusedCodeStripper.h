#pragma once
// Writes a generated partial class whose lines only count when some other script source file uses them:
// lines whose search key no other file holds go behind a guard that only editor builds open (or are left
// out). The file is rewritten only when its text changes, so unchanged output keeps its time stamp.
#include <string>
#include <vector>

namespace zorv {

struct UnusedCodeHelper {
    std::string Line;       // without indent
    std::string SearchKey;  // its presence in another source file marks the line used
    std::string SortKey;
    bool IsUsed = false;    // a caller may set it to force the line into the used group
};

struct UnusedCodeStripperContext {
    std::string NameSpace;     // empty: no namespace
    std::string TypeName;
    std::string AbsolutePath;  // the file written; source files whose path holds it are not searched
    std::vector<UnusedCodeHelper> Codes;
    bool EmitEditorOnlyFields = true;
    std::string SourceFileFilter;  // when set, only source files holding it are searched
};

class UnusedCodeStripper {
public:
    static constexpr const char* DEFINE_NO_STRIP = "NO_STRIP";

    // Searches the keys (setting IsUsed), builds the text, and writes it unless the file already holds it
    // exactly: true when written. Both groups are in SortKey order (stable: equal keys keep their order).
    static bool Generate(UnusedCodeStripperContext& context);

private:
    static std::string BuildText(const UnusedCodeStripperContext& context);
};

}  // namespace zorv
