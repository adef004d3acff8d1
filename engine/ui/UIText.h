#pragma once
// UI texts: the rich text with inline sprites ("Text") and the legacy UI text with its nine anchors.
//
// Layout is a fixed, deterministic rule, so widths, centres and auto-size are testable (s = font size):
//  - a glyph advances 0.5 s; blanks (space, no-break space) 0.25 s, a tab 1 s; its ink box runs from
//    origin + 0.05 s to origin + 0.45 s across and from the baseline to baseline + 0.7 s up;
//  - an inline sprite <sprite="name" index=0 tint=0 > (also <sprite=N>, <sprite name="x">) is one element that
//    advances 1 s, its box from the origin to origin + s across, baseline - 0.2 s to baseline + 0.8 s up;
//  - <space=N> moves the pen N units (Nem: N x s) and adds no element; <br> and '\n' end the line;
//    <color=..>, <b>, <i>, <u>, <s>, <size=..>, <alpha=..>, <mark=..>, <font=..>, <nobr>, <voffset=..> and
//    their closing tags take no room (sizes are not changed by <size>); any other <...> is plain text;
//    with rich text off every character is plain text;
//  - lines are 1.2 s high, the baseline 0.9 s below the line's top; word wrapping (on by default) breaks at the
//    last blank before the element that would cross the width between the margins (no blank: before that
//    element; a line keeps at least one element); blanks at a break stay on the ending line;
//  - a line's width is the pen position after its last non-blank element; left alignment starts lines at the
//    left margin, right ends them at the right margin, centre and geometry centre them; justified and flush
//    are laid out as left (no stretching). Vertically: top, middle or bottom of the area inside the margins;
//  - auto-size tries the maximum size, then whole sizes downward to the minimum, and keeps the first that fits
//    (every line within the width, all lines within the height); the minimum when none fits. The same text in
//    the same rectangle always picks the same size;
//  - characters are Unicode code points of the UTF-8 text (a broken byte counts as one character); blanks and
//    line ends are characters that are not visible. Positions are in the text rectangle's local space.
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/UIGraphics.h"

namespace engine {

enum class TextAlignment { Left = 0, Center = 1, Right = 2, Justified = 3, Flush = 4, Geometry = 5 };
enum class TextVerticalAlignment { Top = 0, Middle = 1, Bottom = 2 };
inline EnumNameList EnumNames(TextVerticalAlignment) {
    static constexpr EnumName names[] = {
        {"Top", TextVerticalAlignment::Top}, {"Middle", TextVerticalAlignment::Middle},
        {"Bottom", TextVerticalAlignment::Bottom}};
    return names;
}
enum class TextElementType { Character, Sprite };

struct TextCharacterInfo {
    char32_t character = 0;
    int index = 0;  // byte offset in the source text
    TextElementType elementType = TextElementType::Character;
    bool isVisible = false;
    float origin = 0;    // pen x before the element
    float xAdvance = 0;  // pen x after it
    float baseLine = 0;
    Vector3 bottomLeft, topLeft, topRight, bottomRight;
    int lineNumber = 0;
    float pointSize = 0;
    std::string spriteName;  // inline sprites
    int spriteIndex = 0;
};

struct TextLineInfo {
    int firstCharacterIndex = 0;
    int lastCharacterIndex = -1;
    int characterCount = 0;
    float width = 0;
    float baseline = 0;
};

struct TextInfo {
    int characterCount = 0;
    int spriteCount = 0;
    int lineCount = 0;
    std::vector<TextCharacterInfo> characterInfo;
    std::vector<TextLineInfo> lineInfo;
};

// The layout rule itself, for the components below and for tests.
struct TextLayoutSettings {
    float fontSize = 36;
    Rect rect;
    Vector4 margin;  // left, top, right, bottom
    TextAlignment alignment = TextAlignment::Left;
    TextVerticalAlignment verticalAlignment = TextVerticalAlignment::Top;
    bool richText = true;
    bool wordWrapping = true;
};
TextInfo LayoutText(const std::string& text, const TextLayoutSettings& settings);
// Width and height the text needs without wrapping, margins included.
Vector2 PreferredTextSize(const std::string& text, const TextLayoutSettings& settings);
// The auto-size rule: the size auto-size picks for this text in settings.rect.
float AutoSizeText(const std::string& text, TextLayoutSettings settings, float minSize, float maxSize);

class Text : public Graphic {
public:
    static constexpr const char* TypeName = "Text";

    const std::string& text() const { return text_; }
    void setText(std::string t);
    // The size in force: the auto-size result while auto-sizing, else the set size.
    float fontSize() const;
    void setFontSize(float s);
    bool enableAutoSizing() const { return autoSize_; }
    void setEnableAutoSizing(bool on);
    float fontSizeMin() const { return fontSizeMin_; }
    float fontSizeMax() const { return fontSizeMax_; }
    void setFontSizeMin(float v);
    void setFontSizeMax(float v);
    TextAlignment horizontalAlignment() const { return static_cast<TextAlignment>(alignment_); }
    void setHorizontalAlignment(TextAlignment a);
    TextVerticalAlignment verticalAlignment() const { return static_cast<TextVerticalAlignment>(verticalAlignment_); }
    void setVerticalAlignment(TextVerticalAlignment a);
    Vector4 margin() const { return margin_; }
    void setMargin(const Vector4& m);
    bool richText() const { return richText_; }
    void setRichText(bool on);
    bool enableWordWrapping() const { return wordWrapping_; }
    void setEnableWordWrapping(bool on);
    const std::string& font() const { return font_; }
    void setFont(std::string f) { font_ = std::move(f); }

    // Lays the text out now (raising OnPreRenderText).
    void ForceMeshUpdate();
    // The last layout; laid out first when something changed since.
    const TextInfo& textInfo();
    float preferredWidth();
    float preferredHeight();
    Vector2 GetPreferredValues();
    Vector2 GetPreferredValues(const std::string& text);

    // Raised each time the text is laid out, with the new layout.
    Event<const TextInfo&> OnPreRenderText;

    // The UI pass: lay out when out of date.
    void UpdateIfDirty();
    bool isDirty() const;

    static void Describe(TypeTable<Text>& t) {
        t.Base<Graphic>()
         .Field("text", &Text::text_)
         .Field("fontSize", &Text::fontSize_)
         .Field("enableAutoSizing", &Text::autoSize_)
         .Field("fontSizeMin", &Text::fontSizeMin_)
         .Field("fontSizeMax", &Text::fontSizeMax_)
         .Field("horizontalAlignment", &Text::alignment_)
         .Field("verticalAlignment", &Text::verticalAlignment_)
         .Field("margin", &Text::margin_)
         .Field("richText", &Text::richText_)
         .Field("enableWordWrapping", &Text::wordWrapping_)
         .Field("font", &Text::font_);
    }

private:
    TextLayoutSettings settings(float size) const;
    void generate();
    void changed();

    std::string text_;
    float fontSize_ = 36;
    bool autoSize_ = false;
    float fontSizeMin_ = 18, fontSizeMax_ = 72;
    int alignment_ = 0;
    int verticalAlignment_ = 0;
    Vector4 margin_;
    bool richText_ = true;
    bool wordWrapping_ = true;
    std::string font_;

    bool dirty_ = true;
    Vector2 laidOutSize_{-1, -1};
    float autoSized_ = 36;
    TextInfo info_;
};

// The nine anchors of the legacy text, row by row from the upper left.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                        LowerLeft, LowerCenter, LowerRight };
inline EnumNameList EnumNames(TextAnchor) {
    static constexpr EnumName names[] = {
        {"UpperLeft", TextAnchor::UpperLeft}, {"UpperCenter", TextAnchor::UpperCenter},
        {"UpperRight", TextAnchor::UpperRight}, {"MiddleLeft", TextAnchor::MiddleLeft},
        {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
        {"LowerLeft", TextAnchor::LowerLeft}, {"LowerCenter", TextAnchor::LowerCenter},
        {"LowerRight", TextAnchor::LowerRight}};
    return names;
}

class LegacyText : public Graphic {
public:
    static constexpr const char* TypeName = "LegacyText";
    std::string text;
    int fontSize = 14;
    int alignment = 0;  // TextAnchor 0..8
    bool richText = true;

    const std::string& getText() const { return text; }
    void setText(std::string t) { text = std::move(t); }
    TextAnchor anchor() const { return static_cast<TextAnchor>(alignment); }
    void setAnchor(TextAnchor a) { alignment = static_cast<int>(a); }
    float preferredWidth() const;
    float preferredHeight() const;
    // The same layout rule as the rich text, with the anchor's column and row.
    TextInfo Layout() const;

    static void Describe(TypeTable<LegacyText>& t) {
        t.Base<Graphic>()
         .Field("text", &LegacyText::text)
         .Field("fontSize", &LegacyText::fontSize)
         .Field("alignment", &LegacyText::alignment)
         .Field("richText", &LegacyText::richText);
    }
};

}  // namespace engine
