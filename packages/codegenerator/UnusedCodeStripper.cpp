/*
 * Marks each candidate line as used when its search key occurs in another source file, then
 * renders the class from the used and unreferenced groups and writes it if the text differs.
 * Generate drives this: it narrows the file list, updates the flags in the caller's context, and
 * only then lets BuildText split the lines by them.
 */
#include "packages/codegenerator/UnusedCodeStripper.h"

#include <algorithm>
#include <filesystem>

#include "packages/codegenerator/CultureTextCompare.h"
#include "packages/codegenerator/SourceFileAnalyzer.h"
#include "packages/core/FileHelper.h"
#include "packages/core/StringBuilderExtension.h"
#include "packages/core/StringExtension.h"
#include "packages/core/ZorvLogger.h"

namespace zorv {

namespace {
// The result points into c.Codes, so that vector must not grow or be reordered while the groups
// are in use.
std::vector<const UnusedCodeHelper*> Group(const UnusedCodeStripperContext& c, bool used) {
    std::vector<const UnusedCodeHelper*> out;
    for (const UnusedCodeHelper& h : c.Codes)
        if (h.IsUsed == used) out.push_back(&h);
    std::stable_sort(out.begin(), out.end(), [](const UnusedCodeHelper* a, const UnusedCodeHelper* b) {
        return CultureTextCompare(a->SortKey, b->SortKey) < 0;
    });
    return out;
}

void Line(std::string& sb, int indent, std::string_view text) {
    sb += StringExtension::GetIndent(indent);
    StringBuilderExtension::AppendLineUnix(sb, text);
}
}  // namespace

std::string UnusedCodeStripper::BuildText(const UnusedCodeStripperContext& context) {
    const auto unreferenced = Group(context, false);
    const auto used = Group(context, true);
    const bool hasNamespace = !context.NameSpace.empty();
    const int L = hasNamespace ? 1 : 0;
    // With no used line at all, the whole class goes behind the guard, so a build without the
    // define does not even get an empty class.
    const bool guardAll = context.EmitEditorOnlyFields && used.empty();
    const std::string guard = std::string("#if ") + DEFINE_NO_STRIP;

    std::string sb;
    // This block comes first because C# accepts #define only ahead of the file's other code. The
    // define holds for this one file.
    if (context.EmitEditorOnlyFields) {
        Line(sb, 0, "#if " + std::string(ZorvLogger::EDITOR_CONDITION));
        Line(sb, 0, std::string("#define ") + DEFINE_NO_STRIP);
        Line(sb, 0, "#endif");
        StringBuilderExtension::AppendLineUnix(sb);
    }
    if (guardAll) Line(sb, 0, guard);
    if (hasNamespace) {
        Line(sb, 0, "namespace " + context.NameSpace);
        Line(sb, 0, "{");
        StringBuilderExtension::AppendLineUnix(sb);
    }
    Line(sb, L, "public partial class " + context.TypeName);
    Line(sb, L, "{");
    StringBuilderExtension::AppendLineUnix(sb);
    for (const UnusedCodeHelper* h : used) Line(sb, L + 1, h->Line);
    // Used and unreferenced lines both exist in this layout, so only the latter are guarded. It
    // excludes the guardAll case below, so no line is written twice; with EmitEditorOnlyFields
    // off, neither branch runs and unreferenced lines are dropped.
    if (context.EmitEditorOnlyFields && !used.empty()) {
        StringBuilderExtension::AppendLineUnix(sb);
        Line(sb, 0, guard);
        for (const UnusedCodeHelper* h : unreferenced) Line(sb, L + 1, h->Line);
        Line(sb, 0, "#endif");
    }
    if (guardAll)
        for (const UnusedCodeHelper* h : unreferenced) Line(sb, L + 1, h->Line);
    StringBuilderExtension::AppendLineUnix(sb);
    Line(sb, L, "}");
    if (hasNamespace) Line(sb, 0, "}");
    if (guardAll) sb += "#endif";  // the file's last characters: no line end
    return sb;
}

bool UnusedCodeStripper::Generate(UnusedCodeStripperContext& context) {
    // Copies the list but shares its descriptors, so filtering leaves the analyzer's list alone
    // while texts read here stay cached for later searches.
    SourceFileAnalyzer::Files files = SourceFileAnalyzer::SourceFiles();
    if (!context.SourceFileFilter.empty()) {
        SourceFileAnalyzer::Files filtered;
        for (const auto& f : files)
            if (f->FileContent().find(context.SourceFileFilter) != std::string::npos) filtered.push_back(f);
        files = std::move(filtered);
    }
    // Flags are only ever raised: a context passed in a second time keeps lines marked used by the
    // first run.
    for (UnusedCodeHelper& h : context.Codes)
        if (!h.IsUsed) h.IsUsed = SourceFileAnalyzer::IsStringUsedInFile(files, h.SearchKey, context.AbsolutePath);

    const std::string text = BuildText(context);
    std::error_code ec;
    // The existence test comes first so that a missing file is not read. If the test itself fails,
    // it counts as missing and the file is written.
    if (std::filesystem::exists(context.AbsolutePath, ec) && FileHelper::ReadAllText(context.AbsolutePath) == text) return false;
    FileHelper::WriteAllText(context.AbsolutePath, text);
    return true;
}

}  // namespace zorv
