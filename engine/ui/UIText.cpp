/*
 * Turns UTF-8 text with optional tags into positioned characters and lines, and keeps that layout
 * current for two UI components. Tokenize makes a flat list of elements that do not depend on font
 * size, BreakLines groups their indices into lines, and LayoutText places them; preferred sizes
 * and auto-sizing reuse the first two steps. In Text, setters store a value and then call
 * changed(), which sets the dirty flag, and generate() rebuilds the cached result when it is next
 * wanted. LegacyText caches nothing and computes its layout on each call.
 */
#include "engine/ui/UIText.h"

#include <cmath>
#include <cctype>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/ui/UICanvas.h"

namespace engine {
namespace {

// Advances and box edges are fractions of the font size, measured from the pen or the baseline. At
// size 20 a glyph moves the pen by 10 and a blank by 5.
constexpr float kGlyphAdvance = 0.5f, kBlankAdvance = 0.25f, kTabAdvance = 1.f, kSpriteAdvance = 1.f;
constexpr float kInkLeft = 0.05f, kInkRight = 0.45f, kInkTop = 0.7f;
constexpr float kSpriteBottom = -0.2f, kSpriteTop = 0.8f;
constexpr float kLineHeight = 1.2f, kAscender = 0.9f;
// Tolerance in layout units, not scaled by font size. Line breaking and the auto-size check share
// it, so a line that fills the width exactly is not rejected over float rounding.
constexpr float kFitSlack = 1e-4f;

// The kind decides both the advance and whether an element yields a character record: Pen yields
// none, while Blank and Newline yield invisible ones.
enum class ElemKind { Glyph, Blank, Sprite, Pen, Newline };

struct Elem {
    explicit Elem(ElemKind k) : kind(k) {}
    ElemKind kind;
    char32_t ch = 0;
    // Byte offset in the source text where the element starts; for a tag this is the offset of its
    // '<'.
    int index = 0;
    float pen = 0;  // Pen: units, or em when penEm
    bool penEm = false;
    std::string spriteName;
    int spriteIndex = 0;
};

// One code point of UTF-8; a broken sequence gives U+FFFD and one byte.
char32_t Decode(const std::string& s, size_t& i) {
    // The caller must pass i below s.size(). Every path moves i forward by at least one byte,
    // which is what lets the loop in Tokenize end.
    unsigned char c = static_cast<unsigned char>(s[i]);
    auto cont = [&](size_t k) { return k < s.size() && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80; };
    if (c < 0x80) {
        ++i;
        return c;
    }
    // n is the number of continuation bytes the lead byte announces. A stray continuation byte or
    // an impossible lead byte gives -1.
    int n = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    if (n < 0) {
        ++i;
        return 0xFFFD;
    }
    // All continuation bytes are checked before any is consumed, so a truncated sequence skips
    // just its lead byte and decoding resumes at the next one.
    for (int k = 1; k <= n; ++k)
        if (!cont(i + static_cast<size_t>(k))) {
            ++i;
            return 0xFFFD;
        }
    // The shift leaves the payload bits of the lead byte: 5, 4 or 3 of them for n = 1, 2 or 3. For
    // E2 82 AC, n is 2, the lead gives 2, and the two steps below give 0x82 and then 0x20AC.
    char32_t cp = c & (0x3F >> n);
    for (int k = 1; k <= n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3F);
    i += static_cast<size_t>(n) + 1;
    return cp;
}

// Changes ASCII letters only and keeps the length, so an offset found in the lowered copy is valid
// in the original too. ReadTag depends on this for sprite attributes.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Reads one tag body (between < and >); true when it is a tag the layout knows.
bool ReadTag(const std::string& body, std::vector<Elem>& out, int index) {
    // Elements are appended only on the paths that return true. On false the caller treats '<' as
    // an ordinary character, so nothing may have been added to out by then.
    std::string b = body;
    while (!b.empty() && b.back() == ' ') b.pop_back();
    std::string name;
    size_t i = 0;
    // The slash stays part of the name, so a closing tag is matched as a name of its own.
    if (i < b.size() && b[i] == '/') name.push_back(b[i++]);
    while (i < b.size() && (std::isalnum(static_cast<unsigned char>(b[i])) || b[i] == '-')) name.push_back(b[i++]);
    name = Lower(name);
    std::string rest = b.substr(i);
    static const char* zeroWidth[] = {"color", "/color", "b", "/b", "i", "/i", "u", "/u", "s", "/s", "size", "/size",
                                      "alpha", "/alpha", "mark", "/mark", "font", "/font", "nobr", "/nobr",
                                      "voffset", "/voffset", "/sprite", "/space", "lowercase", "/lowercase",
                                      "uppercase", "/uppercase", "smallcaps", "/smallcaps", "sup", "/sup", "sub",
                                      "/sub", "align", "/align", "cspace", "/cspace", "mspace", "/mspace",
                                      "line-height", "/line-height", "indent", "/indent", "link", "/link"};
    // These tags are swallowed without adding an element, and whatever follows the name is not
    // looked at: "color=red" matches just as "color" does.
    for (const char* z : zeroWidth)
        if (name == z) return true;
    if (name == "br") {
        Elem e(ElemKind::Newline);
        e.ch = U'\n';
        e.index = index;
        out.push_back(e);
        return true;
    }
    if (name == "space") {
        if (rest.empty() || rest[0] != '=') return false;
        std::string v = rest.substr(1);
        if (!v.empty() && (v.front() == '"' || v.front() == '\'')) v = v.substr(1, v.size() >= 2 ? v.size() - 2 : 0);
        // The unit needs at least one character before it, so a bare "em" is left whole and then
        // fails as a number. "0.5em" becomes 0.5 with em set; "12px" and "12" both mean 12 units.
        bool em = v.size() > 2 && Lower(v.substr(v.size() - 2)) == "em";
        if (em || (v.size() > 2 && Lower(v.substr(v.size() - 2)) == "px")) v = v.substr(0, v.size() - 2);
        char* end = nullptr;
        double d = std::strtod(v.c_str(), &end);
        // The number must use up the whole value. Otherwise the tag is refused and shows as
        // literal text, as "<space=5%>" does.
        if (v.empty() || !end || *end != '\0') return false;
        Elem e(ElemKind::Pen);
        e.pen = static_cast<float>(d);
        e.penEm = em;
        e.index = index;
        out.push_back(e);
        return true;
    }
    if (name == "sprite") {
        Elem e(ElemKind::Sprite);
        // The first code point of Unicode's private use area stands in for the character, since a
        // sprite has none of its own.
        e.ch = 0xE000;
        e.index = index;
        // <sprite="name" ...>, <sprite=3>, <sprite name="x" index=2>
        auto value = [](const std::string& s, size_t at) {
            std::string v;
            if (at < s.size() && (s[at] == '"' || s[at] == '\'')) {
                char q = s[at];
                size_t close = s.find(q, at + 1);
                v = s.substr(at + 1, close == std::string::npos ? std::string::npos : close - at - 1);
            } else {
                while (at < s.size() && s[at] != ' ') v.push_back(s[at++]);
            }
            return v;
        };
        if (!rest.empty() && rest[0] == '=') {
            std::string v = value(rest, 1);
            // Quotes are already stripped here, so both 3 and "3" select by index, while a value
            // with any non-digit, such as "coin3", is taken as a name.
            bool numeric = !v.empty() && v.find_first_not_of("0123456789") == std::string::npos;
            if (numeric) e.spriteIndex = std::atoi(v.c_str());
            else e.spriteName = v;
        }
        // The lowered copy serves only to find the attribute names; values are read from rest so
        // that a sprite name keeps its case. Attributes found here replace what the short form set
        // above.
        std::string lower = Lower(rest);
        auto n = lower.find("name=");
        if (n != std::string::npos) e.spriteName = value(rest, n + 5);
        auto ix = lower.find("index=");
        if (ix != std::string::npos) e.spriteIndex = std::atoi(value(rest, ix + 6).c_str());
        out.push_back(e);
        return true;
    }
    return false;
}

std::vector<Elem> Tokenize(const std::string& text, bool rich) {
    std::vector<Elem> out;
    size_t i = 0;
    while (i < text.size()) {
        // If the text up to the next '>' is no known tag, only the '<' becomes a glyph and
        // scanning goes on right behind it. In "<<b>" the first '<' is shown and "<b>" still
        // counts as a tag.
        if (rich && text[i] == '<') {
            size_t close = text.find('>', i + 1);
            if (close != std::string::npos && ReadTag(text.substr(i + 1, close - i - 1), out, static_cast<int>(i))) {
                i = close + 1;
                continue;
            }
        }
        // Must be taken before Decode moves i past the character.
        int index = static_cast<int>(i);
        char32_t cp = Decode(text, i);
        Elem e(ElemKind::Glyph);
        e.ch = cp;
        e.index = index;
        // A carriage return is dropped without an element, so "\r\n" ends one line, not two.
        if (cp == U'\n') e.kind = ElemKind::Newline;
        else if (cp == U'\r') continue;
        else if (cp == U' ' || cp == 0xA0 || cp == U'\t') e.kind = ElemKind::Blank;
        out.push_back(e);
    }
    return out;
}

// Everything scales with the size except a Pen given in units: at size 20, "2em" moves the pen by
// 40 and "2" by 2. Auto-sizing therefore cannot shrink such a gap.
float Advance(const Elem& e, float s) {
    switch (e.kind) {
        case ElemKind::Glyph: return kGlyphAdvance * s;
        case ElemKind::Blank: return (e.ch == U'\t' ? kTabAdvance : kBlankAdvance) * s;
        case ElemKind::Sprite: return kSpriteAdvance * s;
        case ElemKind::Pen: return e.penEm ? e.pen * s : e.pen;
        case ElemKind::Newline: return 0;
    }
    return 0;
}

// True for elements that give a line its width and can force a wrap. Blanks and pen moves do
// neither by themselves, but they shift what comes after them.
bool Counts(const Elem& e) { return e.kind != ElemKind::Blank && e.kind != ElemKind::Newline && e.kind != ElemKind::Pen; }

// Lines as ranges of element indices.
std::vector<std::vector<size_t>> BreakLines(const std::vector<Elem>& elems, float s, bool wrap, float width) {
    std::vector<std::vector<size_t>> lines;
    std::vector<size_t> line;
    float pen = 0;
    // A width of zero or less turns wrapping off, leaving only explicit line ends.
    bool wrapping = wrap && width > 0;
    for (size_t i = 0; i < elems.size(); ++i) {
        const Elem& e = elems[i];
        if (e.kind == ElemKind::Newline) {
            // The line end belongs to the line it closes. "a\n\nb" gives three lines, while "a\n"
            // gives one, because no empty line is opened after a final break; empty text gives
            // none.
            line.push_back(i);
            lines.push_back(std::move(line));
            line.clear();
            pen = 0;
            continue;
        }
        float adv = Advance(e, s);
        bool hasContent = false;
        for (size_t k : line) hasContent |= Counts(elems[k]);
        // Requiring content already on the line keeps an element wider than the area from leaving
        // an empty line before it. At size 10 and width 22, "ab cd" reaches 17.5 after "c"; "d"
        // would end at 22.5, so the line is cut behind the blank into "ab " and "cd".
        if (wrapping && Counts(e) && hasContent && pen + adv > width + kFitSlack) {
            // Break at the last blank; without one, before this element.
            size_t cut = line.size();
            for (size_t k = line.size(); k-- > 0;)
                if (elems[line[k]].kind == ElemKind::Blank) {
                    cut = k + 1;
                    break;
                }
            // The tail has to be copied out before resize drops it from the current line.
            std::vector<size_t> next(line.begin() + static_cast<long>(cut), line.end());
            line.resize(cut);
            lines.push_back(std::move(line));
            line = std::move(next);
            // The carried elements now start at the line's left edge, so the pen is summed afresh
            // from them.
            pen = 0;
            for (size_t k : line) pen += Advance(elems[k], s);
        }
        line.push_back(i);
        pen += adv;
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

// The pen runs over every element, but the width is recorded only at those that count. At size 10,
// "a b " moves the pen to 15 and has width 12.5: the inner blank is included, the trailing one is
// not.
float LineWidth(const std::vector<Elem>& elems, const std::vector<size_t>& line, float s) {
    float pen = 0, width = 0;
    for (size_t k : line) {
        pen += Advance(elems[k], s);
        if (Counts(elems[k])) width = pen;
    }
    return width;
}

}  // namespace

TextInfo LayoutText(const std::string& text, const TextLayoutSettings& st) {
    TextInfo info;
    float s = st.fontSize;
    std::vector<Elem> elems = Tokenize(text, st.richText);
    Rect r = st.rect;
    // The y axis points up, so the top margin is subtracted from yMax and the bottom margin added
    // to yMin.
    float left = r.xMin() + st.margin.x, right = r.xMax() - st.margin.z;
    float top = r.yMax() - st.margin.y, bottom = r.yMin() + st.margin.w;
    auto lines = BreakLines(elems, s, st.wordWrapping, right - left);
    float lineH = kLineHeight * s;
    float blockH = lineH * static_cast<float>(lines.size());
    float firstTop = top;
    // Lines are always stacked downward from firstTop; alignment only moves that start. For Middle
    // at size 10 in an area from 0 to 100, two lines make a block of 24, the start is 62 and the
    // baselines lie at 53 and 41.
    if (st.verticalAlignment == TextVerticalAlignment::Bottom) firstTop = bottom + blockH;
    else if (st.verticalAlignment == TextVerticalAlignment::Middle) firstTop = (top + bottom) * 0.5f + blockH * 0.5f;

    for (size_t ln = 0; ln < lines.size(); ++ln) {
        const auto& line = lines[ln];
        // Trailing blanks are not part of this width, so in a right-aligned line they run past the
        // right margin while the last glyph ends on it.
        float width = LineWidth(elems, line, s);
        float x0 = left;
        switch (st.alignment) {
            case TextAlignment::Right: x0 = right - width; break;
            case TextAlignment::Center:
            case TextAlignment::Geometry: x0 = (left + right) * 0.5f - width * 0.5f; break;
            default: break;  // left; justified and flush are not stretched
        }
        float baseline = firstTop - lineH * static_cast<float>(ln) - kAscender * s;
        TextLineInfo li;
        // An index into characterInfo, not a byte offset in the text.
        li.firstCharacterIndex = static_cast<int>(info.characterInfo.size());
        li.width = width;
        li.baseline = baseline;
        float pen = x0;
        for (size_t k : line) {
            const Elem& e = elems[k];
            float adv = Advance(e, s);
            // A pen move shifts what follows but leaves no record, so positions in characterInfo
            // can differ from positions in elems.
            if (e.kind == ElemKind::Pen) {
                pen += adv;
                continue;
            }
            TextCharacterInfo c;
            c.character = e.ch;
            c.index = e.index;
            c.lineNumber = static_cast<int>(ln);
            c.pointSize = s;
            c.origin = pen;
            c.xAdvance = pen + adv;
            c.baseLine = baseline;
            if (e.kind == ElemKind::Sprite) {
                c.elementType = TextElementType::Sprite;
                c.isVisible = true;
                c.spriteName = e.spriteName;
                c.spriteIndex = e.spriteIndex;
                c.bottomLeft = {pen, baseline + kSpriteBottom * s, 0};
                c.topRight = {pen + s, baseline + kSpriteTop * s, 0};
                ++info.spriteCount;
            } else {
                // A glyph's box is its inset ink area: with the pen at 100 and size 20 it spans
                // 101 to 109. Blanks get a box over their full advance, and a line end one of zero
                // width.
                c.isVisible = e.kind == ElemKind::Glyph;
                float x1 = e.kind == ElemKind::Glyph ? pen + kInkLeft * s : pen;
                float x2 = e.kind == ElemKind::Glyph ? pen + kInkRight * s : pen + adv;
                c.bottomLeft = {x1, baseline, 0};
                c.topRight = {x2, baseline + kInkTop * s, 0};
            }
            c.topLeft = {c.bottomLeft.x, c.topRight.y, 0};
            c.bottomRight = {c.topRight.x, c.bottomLeft.y, 0};
            info.characterInfo.push_back(std::move(c));
            pen += adv;
        }
        // For a line holding only pen moves this is one below the first index, which makes the
        // count 0.
        li.lastCharacterIndex = static_cast<int>(info.characterInfo.size()) - 1;
        li.characterCount = li.lastCharacterIndex - li.firstCharacterIndex + 1;
        info.lineInfo.push_back(li);
    }
    info.characterCount = static_cast<int>(info.characterInfo.size());
    info.lineCount = static_cast<int>(lines.size());
    return info;
}

// Uses only the font size, the rich text switch and the margins from the settings. Explicit line
// ends still count: "ab\nc" at size 10 needs 10 by 24 plus margins.
Vector2 PreferredTextSize(const std::string& text, const TextLayoutSettings& st) {
    std::vector<Elem> elems = Tokenize(text, st.richText);
    auto lines = BreakLines(elems, st.fontSize, false, 0);
    float w = 0;
    for (auto& l : lines) w = math::Max(w, LineWidth(elems, l, st.fontSize));
    float h = kLineHeight * st.fontSize * static_cast<float>(lines.size());
    return {w + st.margin.x + st.margin.z, h + st.margin.y + st.margin.w};
}

float AutoSizeText(const std::string& text, TextLayoutSettings st, float minSize, float maxSize) {
    // A reversed range collapses to the minimum size.
    if (maxSize < minSize) maxSize = minSize;
    // Tokenized once, because only the advances and line breaks change from one tried size to the
    // next.
    std::vector<Elem> elems = Tokenize(text, st.richText);
    float availW = st.rect.width - st.margin.x - st.margin.z;
    float availH = st.rect.height - st.margin.y - st.margin.w;
    auto fits = [&](float s) {
        // With no room inside the margins no size fits, and the result is the minimum.
        if (availW <= 0 || availH <= 0) return false;
        auto lines = BreakLines(elems, s, st.wordWrapping, availW);
        for (auto& l : lines)
            if (LineWidth(elems, l, s) > availW + kFitSlack) return false;
        return kLineHeight * s * static_cast<float>(lines.size()) <= availH + kFitSlack;
    };
    if (fits(maxSize)) return maxSize;
    // A fractional maximum is tried first, then whole sizes; s < maxSize avoids testing a whole
    // maximum twice. From 20.5 down to 18 the tries are 20.5, 20 and 19, and 18 is returned
    // untested.
    for (float s = std::floor(maxSize); s > minSize; s -= 1.f)
        if (s < maxSize && fits(s)) return s;
    return minSize;
}

// ---------------- Text ----------------
// Out of date, and the canvas above hears of it: the UI pass lays out only what changed.
void Text::changed() {
    // The flag is set even when the component has no scene object or runtime yet; in that case
    // only the notice to the UI system is left out.
    dirty_ = true;
    if (!sceneObjectPtr()) return;
    if (Runtime* rt = sceneObject().runtime())
        if (UISystem* ui = rt->findSystem<UISystem>()) ui->TextChanged(*this);
}

void Text::setText(std::string t) {
    // Setting the same text again costs no new layout. The setters below do not compare and always
    // mark the text out of date.
    if (t == text_) return;
    text_ = std::move(t);
    changed();
}
void Text::setFontSize(float s) {
    fontSize_ = s;
    changed();
}
float Text::fontSize() const {
    if (!autoSize_) return fontSize_;
    // Being const, this cannot store the result, so each call on an out-of-date text repeats the
    // size search until generate() has run.
    if (isDirty()) return AutoSizeText(text_, settings(fontSize_), fontSizeMin_, fontSizeMax_);
    return autoSized_;
}
void Text::setEnableAutoSizing(bool on) {
    autoSize_ = on;
    changed();
}
void Text::setFontSizeMin(float v) {
    fontSizeMin_ = v;
    changed();
}
void Text::setFontSizeMax(float v) {
    fontSizeMax_ = v;
    changed();
}
void Text::setHorizontalAlignment(TextAlignment a) {
    // Kept as an int, the form in which Describe registers the field.
    alignment_ = static_cast<int>(a);
    changed();
}
void Text::setVerticalAlignment(TextVerticalAlignment a) {
    verticalAlignment_ = static_cast<int>(a);
    changed();
}
void Text::setMargin(const Vector4& m) {
    margin_ = m;
    changed();
}
void Text::setRichText(bool on) {
    richText_ = on;
    changed();
}
void Text::setEnableWordWrapping(bool on) {
    wordWrapping_ = on;
    changed();
}

TextLayoutSettings Text::settings(float size) const {
    TextLayoutSettings st;
    st.fontSize = size;
    // Without a RectTransform the rectangle keeps its default value.
    if (auto* r = rectTransform()) st.rect = r->rect();
    st.margin = margin_;
    st.alignment = horizontalAlignment();
    st.verticalAlignment = verticalAlignment();
    st.richText = richText_;
    st.wordWrapping = wordWrapping_;
    return st;
}

// A resized rectangle is noticed by comparing sizes here, with no need for changed() to be called.
// Moving the text without resizing it does not trigger a new layout.
bool Text::isDirty() const {
    if (dirty_) return true;
    Vector2 now = rectTransform() ? rectTransform()->size() : Vector2();
    return now != laidOutSize_;
}

// The font size passed in matters only without auto-sizing; otherwise the size found replaces it
// before the layout is made.
void Text::generate() {
    TextLayoutSettings st = settings(fontSize_);
    if (autoSize_) {
        autoSized_ = AutoSizeText(text_, st, fontSizeMin_, fontSizeMax_);
        st.fontSize = autoSized_;
    }
    info_ = LayoutText(text_, st);
    laidOutSize_ = st.rect.size();
    // Cleared before the event is raised, so a handler that reads textInfo() gets this layout
    // instead of starting another. If a handler changes the text, the flag is set again and stays
    // set for the next update.
    dirty_ = false;
    OnPreRenderText.Raise(info_);
}

void Text::ForceMeshUpdate() { generate(); }

void Text::UpdateIfDirty() {
    if (isDirty()) generate();
}

// The reference points at the cached layout, whose contents are replaced the next time the text is
// laid out.
const TextInfo& Text::textInfo() {
    UpdateIfDirty();
    return info_;
}

float Text::preferredWidth() { return GetPreferredValues().x; }
float Text::preferredHeight() {
    // The height at the current width, wrapped as it would be shown.
    TextLayoutSettings st = settings(fontSize());
    TextInfo li = LayoutText(text_, st);
    return kLineHeight * st.fontSize * static_cast<float>(li.lineCount) + margin_.y + margin_.w;
}
Vector2 Text::GetPreferredValues() { return GetPreferredValues(text_); }
Vector2 Text::GetPreferredValues(const std::string& t) { return PreferredTextSize(t, settings(fontSize())); }

// ---------------- legacy text ----------------
TextInfo LegacyText::Layout() const {
    TextLayoutSettings st;
    st.fontSize = static_cast<float>(fontSize);
    if (auto* r = GetComponent<RectTransform>()) st.rect = r->rect();
    // The alignment is a plain public int, so it is clamped before being split into column and
    // row. For example, 5 gives column 2 and row 1, the middle right.
    int a = math::Clamp(alignment, 0, 8);
    int col = a % 3, row = a / 3;
    st.alignment = col == 0 ? TextAlignment::Left : col == 1 ? TextAlignment::Center : TextAlignment::Right;
    st.verticalAlignment = row == 0 ? TextVerticalAlignment::Top : row == 1 ? TextVerticalAlignment::Middle
                                                                            : TextVerticalAlignment::Bottom;
    st.richText = richText;
    st.wordWrapping = true;
    return LayoutText(text, st);
}

// Measured without wrapping and without a rectangle, whereas Layout() always wraps at the
// rectangle's width.
float LegacyText::preferredWidth() const {
    TextLayoutSettings st;
    st.fontSize = static_cast<float>(fontSize);
    st.richText = richText;
    return PreferredTextSize(text, st).x;
}

// Runs a full layout just to count the wrapped lines; empty text has none and gives 0.
float LegacyText::preferredHeight() const {
    return kLineHeight * static_cast<float>(fontSize) * static_cast<float>(Layout().lineCount);
}

}  // namespace engine
