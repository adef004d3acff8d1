/*
 * Turns one UI element back so that it stays readable while its parents are mirrored. LateUpdate
 * compares the mirroring of the parents with _flipped; on a change it centres or restores the
 * pivot and alignment, and then it corrects the sign of the x scale. For a mesh text SyncMeshText
 * also moves edge sprites to the other end and shifts the element so its content keeps its place.
 * Each change stores the original value or the applied shift, which the Restore methods use to
 * undo it.
 */
#include "Scripts/app/MirrorUIExclude.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "Scripts/app/MirrorView.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

std::string Trim(const std::string& s) {
    const char* blanks = " \t\n\r\f\v";
    size_t b = s.find_first_not_of(blanks);
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(blanks);
    return s.substr(b, e - b + 1);
}

bool ContainsSpriteTag(const std::string& s) {
    static const std::string needle = "<sprite";
    // Only the text's letters are lowered, so the needle itself must stay in lower case.
    auto it = std::search(s.begin(), s.end(), needle.begin(), needle.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
    return it != s.end();
}

// Equal within float noise; margins that only differ by rounding are not worth swapping.
bool Approximately(float a, float b) {
    // The floor keeps the tolerance above zero, so two margins of 0 count as equal.
    float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                               8 * std::numeric_limits<float>::denorm_min());
    return std::fabs(b - a) < tolerance;
}

}  // namespace

// The whole match gives the length to cut off and group 1 the tags: in "<sprite=1> Play" the match
// is 11 characters long, blank included.
const std::regex& MirrorUIExclude::LeadingSprites() {
    static const std::regex re(R"(^\s*((?:<sprite[^>]*>\s*)+))", std::regex::ECMAScript | std::regex::icase);
    return re;
}

// The counterpart for the end of the text; blanks before, between and after the tags belong to the
// match, so they are cut off as well.
const std::regex& MirrorUIExclude::TrailingSprites() {
    static const std::regex re(R"(((?:\s*<sprite[^>]*>)+)\s*$)", std::regex::ECMAScript | std::regex::icase);
    return re;
}

// Values other than Left and Right have no mirrored partner here and come back unchanged.
engine::TextAlignment MirrorUIExclude::MirroredMeshTextAlignment(engine::TextAlignment a) {
    if (a == engine::TextAlignment::Left) return engine::TextAlignment::Right;
    if (a == engine::TextAlignment::Right) return engine::TextAlignment::Left;
    return a;
}

int MirrorUIExclude::MirroredTextAnchor(int anchor) {
    // Swaps the first and third entry of each row of three: 0 becomes 2, 4 stays, 5 becomes 3.
    // Applying it twice gives the start value.
    static constexpr int table[] = {2, 1, 0, 5, 4, 3, 8, 7, 6};
    if (anchor < 0 || anchor > 8) return anchor;
    return table[anchor];
}

// The part of the anchored x that comes from this class. With an original pivot of 0, a width of
// 200 and a content shift of -6 it is 100 - 6 = 94.
float MirrorUIExclude::AppliedShiftX() const {
    float pivotShift = _pivotChanged ? (0.5f - _origPivotX) * _pivotCompWidth : 0.f;
    return pivotShift + _contentShift;
}

float MirrorUIExclude::AppliedShiftXOf(const engine::Component* component) {
    if (!component) return 0;
    const auto* exclude = component->GetComponent<MirrorUIExclude>();
    return exclude ? exclude->AppliedShiftX() : 0.f;
}

// Counts flips by parity: one negative parent scale mirrors the element, two cancel out. The
// element's own scale is left out because that is the one being corrected, and counting it would
// make the result switch every frame.
bool MirrorUIExclude::IsMirroredContext() const {
    bool mirrored = _worldSpace && MirrorView::Mirrored();
    for (const engine::Transform* p = transform().parent(); p; p = p->parent())
        if (p->localScale().x < 0) mirrored = !mirrored;
    return mirrored;
}

void MirrorUIExclude::Awake() {
    _rt = GetComponent<engine::RectTransform>();
    _meshText = GetComponent<engine::Text>();
    _uiText = GetComponent<engine::LegacyText>();
    if (_flipped) {
        // Saved (or copied) while turned back: return to the authored state before anything reads it.
        if (_meshText) RestoreMeshText();
        else RestoreAlignment();
        RestorePivot();
        engine::Vector3 s = transform().localScale();
        s.x = -s.x;
        transform().setLocalScale(s);
        _flipped = false;
    }
    // Read after the undo above, otherwise a copy made while flipped would take the flipped sign
    // for the authored one. A scale of 0 counts as positive.
    _authoredSign = transform().localScale().x < 0 ? -1.f : 1.f;
}

void MirrorUIExclude::LateUpdate() {
    bool context = IsMirroredContext();
    if (context != _flipped) {
        _flipped = context;
        if (context) {
            // A negative scale turns the element about its pivot, so an off-centre pivot would
            // swing it to the other side; about the centre it turns in place.
            CenterPivot();
            if (!_meshText) FlipAlignment();  // a mesh text mirrors its alignment when it syncs
        } else {
            if (_meshText) RestoreMeshText();
            else RestoreAlignment();
            RestorePivot();
        }
    }

    engine::Vector3 scale = transform().localScale();
    float wanted = _flipped ? -_authoredSign : _authoredSign;
    // Tested every frame, so a sign written by an animation or other code is corrected too. A
    // scale of 0 has no sign to turn and is left alone.
    if (scale.x != 0 && (scale.x < 0) != (wanted < 0)) {
        scale.x = -scale.x;
        transform().setLocalScale(scale);
    }
    if (!_flipped) return;

    if (_pivotChanged) {
        if (engine::RectTransform* rt = _rt.get()) {
            float w = _authoredSign * rt->rect().width * std::fabs(scale.x);
            // Follow size changes so the element keeps its mirrored place.
            if (std::fabs(w - _pivotCompWidth) > 0.01f) {
                // Only the difference is added: with an original pivot of 0 and a width going from
                // 200 to 240, x moves by another 20.
                ShiftAnchoredX((0.5f - _origPivotX) * (w - _pivotCompWidth));
                _pivotCompWidth = w;
            }
        }
    }
    if (_meshText) SyncMeshText();
}

// Shifts are relative, so movement by other code in the meantime is kept and the opposite shift
// takes back just this class's share.
void MirrorUIExclude::ShiftAnchoredX(float dx) {
    engine::RectTransform* rt = _rt.get();
    if (!rt) return;
    engine::Vector2 p = rt->anchoredPosition();
    p.x += dx;
    rt->setAnchoredPosition(p);
}

// Moves the pivot to the middle without moving the rectangle. With pivot 0, width 200 and scale 1
// the anchored x grows by 0.5 * 200 = 100. A pivot already centred leaves _pivotChanged false, so
// there is nothing to follow or restore.
void MirrorUIExclude::CenterPivot() {
    engine::RectTransform* rt = _rt.get();
    if (!rt) return;
    engine::Vector2 pivot = rt->pivot();
    if (std::fabs(pivot.x - 0.5f) <= 0.0001f) return;
    _origPivotX = pivot.x;
    _pivotChanged = true;
    // The width is in the parent's units and carries the authored sign, because an element
    // authored with a negative scale extends the other way from its pivot.
    float w = _authoredSign * rt->rect().width * std::fabs(transform().localScale().x);
    _pivotCompWidth = w;
    rt->setPivot({0.5f, pivot.y});
    ShiftAnchoredX((0.5f - _origPivotX) * w);
}

void MirrorUIExclude::RestorePivot() {
    engine::RectTransform* rt = _rt.get();
    if (!_pivotChanged || !rt) return;
    _pivotChanged = false;
    // Uses the recorded width, not the current one: the first shift and the later size corrections
    // add up to exactly this amount.
    ShiftAnchoredX(-(0.5f - _origPivotX) * _pivotCompWidth);
    rt->setPivot({_origPivotX, rt->pivot().y});
    _pivotCompWidth = 0;
}

// Stores the original before changing it and sets a flag for what really changed, so
// RestoreAlignment touches nothing else. Calling it again without a restore would store the
// mirrored values as the originals.
void MirrorUIExclude::FlipAlignment() {
    if (engine::Text* text = _meshText.get()) {
        engine::TextAlignment current = text->horizontalAlignment();
        _origMeshTextAlignment = static_cast<int>(current);
        engine::TextAlignment mirrored = MirroredMeshTextAlignment(current);
        if (mirrored != current) {
            text->setHorizontalAlignment(mirrored);
            _alignmentFlipped = true;
        }
        engine::Vector4 m = text->margin();
        if (!Approximately(m.x, m.z)) {
            _origMeshTextMargin = m;
            // Swaps the x and z margins: (10, 0, 30, 0) becomes (30, 0, 10, 0).
            text->setMargin({m.z, m.y, m.x, m.w});
            _marginsSwapped = true;
        }
    } else if (engine::LegacyText* legacy = _uiText.get()) {
        _origTextAnchor = legacy->alignment;
        int mirrored = MirroredTextAnchor(legacy->alignment);
        if (mirrored != legacy->alignment) {
            legacy->alignment = mirrored;
            _alignmentFlipped = true;
        }
    }
}

// The flags are cleared on use, so a second call in a row does nothing.
void MirrorUIExclude::RestoreAlignment() {
    if (_alignmentFlipped) {
        _alignmentFlipped = false;
        if (engine::Text* text = _meshText.get())
            text->setHorizontalAlignment(static_cast<engine::TextAlignment>(_origMeshTextAlignment));
        else if (engine::LegacyText* legacy = _uiText.get())
            legacy->alignment = _origTextAnchor;
    }
    if (_marginsSwapped) {
        _marginsSwapped = false;
        if (engine::Text* text = _meshText.get()) text->setMargin(_origMeshTextMargin);
    }
}

// Measures the text in its authored layout, mirrors it, measures again and shifts the element by
// the difference. It runs each frame while flipped, but the comparison with the last displayed
// text ends it early unless the text has changed.
void MirrorUIExclude::SyncMeshText() {
    engine::Text* text = _meshText.get();
    if (!text) return;
    if (_meshTextMirrored && text->text() == _spriteDisplayText) return;  // nothing new since the last sync

    // The previous sync has to be undone first, or the measurement would describe the mirrored
    // layout.
    RestoreAlignment();
    if (_contentShift != 0 && _rt) {
        ShiftAnchoredX(-_contentShift);
        _contentShift = 0;
    }

    _spriteSourceText = text->text();
    // The character boxes are read right away, so the mesh must be rebuilt before each
    // measurement.
    text->ForceMeshUpdate();
    float before = MeasureContentCenterX();

    // The alignment is flipped before the sprite text is built, because building it measures gaps
    // in the final layout.
    FlipAlignment();
    _spriteDisplayText = BuildMirroredSpriteText(_spriteSourceText);
    if (text->text() != _spriteDisplayText) text->setText(_spriteDisplayText);
    text->ForceMeshUpdate();
    float after = MeasureContentCenterX();

    _meshTextMirrored = true;

    if (_rt) {
        // Unflipped, the content's centre lies at before; flipped, it lies at -after, so the sum
        // brings it back. With before 40, after -30 and scale 1 it lies at 30, and the shift of 10
        // returns it to 40.
        float shift = (before + after) * _authoredSign * std::fabs(transform().localScale().x);
        if (std::fabs(shift) > 0.01f) {
            _contentShift = shift;
            ShiftAnchoredX(shift);
        } else {
            _contentShift = 0;
        }
    }
}

void MirrorUIExclude::RestoreMeshText() {
    engine::Text* text = _meshText.get();
    // Text set by game code since the last sync is the game's; leave it.
    if (text && _meshTextMirrored && text->text() == _spriteDisplayText) text->setText(_spriteSourceText);
    // Forgetting the sync state makes the next flip start from whatever text is there then.
    _meshTextMirrored = false;
    _spriteSourceText.clear();
    _spriteDisplayText.clear();
    RestoreAlignment();
    if (_contentShift != 0 && _rt) ShiftAnchoredX(-_contentShift);
    _contentShift = 0;
}

// Returns the middle of the box around the visible characters, in the text's own coordinates: from
// -50 to 10 gives -20. Without a visible character the result is 0.
float MirrorUIExclude::MeasureContentCenterX() {
    engine::Text* text = _meshText.get();
    if (!text) return 0;
    const engine::TextInfo& info = text->textInfo();
    // The count is limited to the array's size and a negative one becomes 0, so the loop stays
    // inside the array.
    size_t n = std::min(static_cast<size_t>(std::max(info.characterCount, 0)), info.characterInfo.size());
    bool any = false;
    float minX = 0, maxX = 0;
    for (size_t i = 0; i < n; ++i) {
        const engine::TextCharacterInfo& c = info.characterInfo[i];
        if (!c.isVisible) continue;
        if (!any) {
            minX = c.bottomLeft.x;
            maxX = c.topRight.x;
            any = true;
        } else {
            minX = std::min(minX, c.bottomLeft.x);
            maxX = std::max(maxX, c.topRight.x);
        }
    }
    return any ? (minX + maxX) * 0.5f : 0.f;
}

// Measures the distance between the sprite at one end and the nearest visible character; a sprite
// ending at 20 before a letter starting at 26 gives 6, and an overlap gives a negative value. NaN
// means there is no such pair, since 0 is a valid gap.
float MirrorUIExclude::MeasureEdgeGap(bool atEnd) {
    engine::Text* text = _meshText.get();
    if (!text) return kNaN;
    const engine::TextInfo& info = text->textInfo();
    int n = static_cast<int>(std::min(static_cast<size_t>(std::max(info.characterCount, 0)), info.characterInfo.size()));
    if (n < 2) return kNaN;
    const auto& chars = info.characterInfo;
    if (!atEnd) {
        const engine::TextCharacterInfo& sprite = chars[0];
        if (sprite.elementType != engine::TextElementType::Sprite) return kNaN;
        for (int i = 1; i < n; ++i)
            if (chars[i].isVisible) return chars[i].bottomLeft.x - sprite.topRight.x;
        return kNaN;
    }
    const engine::TextCharacterInfo& sprite = chars[n - 1];
    if (sprite.elementType != engine::TextElementType::Sprite) return kNaN;
    for (int i = n - 2; i >= 0; --i)
        if (chars[i].isVisible) return sprite.bottomLeft.x - chars[i].topRight.x;
    return kNaN;
}

std::string MirrorUIExclude::FormatSpace(float amount) {
    double rounded = std::round(static_cast<double>(amount) * 100.0) / 100.0;
    if (rounded == 0) rounded = 0;  // no "-0"
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", rounded);
    std::string s = buf;
    size_t point = s.find('.');
    if (point != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    return s;
}

// Puts the former leading tags at the end and the trailing ones at the start. "Play" with lead tag
// "<sprite=1>" and an end space of 5 becomes "Play <space=5><sprite=1>". A space of 0 writes no
// tag.
std::string MirrorUIExclude::ComposeMoved(const std::string& middle, const std::string& leadTags,
                                          const std::string& trailTags, float endSpace, float startSpace) {
    std::string s;
    if (!trailTags.empty()) {
        s = trailTags;
        if (startSpace > 0) s += "<space=" + FormatSpace(startSpace) + ">";
        s += " ";
        s += middle;
    } else {
        s = middle;
    }
    if (!leadTags.empty()) {
        s += " ";
        if (endSpace > 0) s += "<space=" + FormatSpace(endSpace) + ">";
        s += leadTags;
    }
    return s;
}

// Finds the extra space that brings the gap to a fifth of the font size, by trying one value and
// measuring its effect. The trial text stays set on the component, so the caller must set the
// final one.
float MirrorUIExclude::SolveSpace(const std::string& middle, const std::string& leadTags,
                                  const std::string& trailTags, bool atEnd) {
    engine::Text* text = _meshText.get();
    if (!text) return 0;
    float gap = MeasureEdgeGap(atEnd);
    if (std::isnan(gap)) return 0;
    float want = text->fontSize() * 0.2f;
    if (gap >= want) return 0;
    // The trial is at least 1, which keeps the division below away from tiny numbers.
    float s = std::max(want - gap, 1.f);
    text->setText(ComposeMoved(middle, leadTags, trailTags, atEnd ? s : 0.f, atEnd ? 0.f : s));
    text->ForceMeshUpdate();
    float gap2 = MeasureEdgeGap(atEnd);
    if (!std::isnan(gap2)) {
        // The space tag moves the gap linearly; one secant step lands on the wanted gap.
        float slope = (gap2 - gap) / s;
        // With font size 40 the wanted gap is 8. A gap of 2 makes the trial 6; if that gives 5,
        // the slope is 0.5 and the result 6 + 3 / 0.5 = 12.
        if (slope > 0.0001f) return std::max(s + (want - gap2) / slope, 0.f);
    }
    // Without a usable second measurement the trial value stands.
    return s;
}

// Returns the text with its edge sprites moved to the opposite ends; sprites between words stay
// where they are. It changes the component's text while measuring and leaves the result set on it.
std::string MirrorUIExclude::BuildMirroredSpriteText(const std::string& source) {
    engine::Text* text = _meshText.get();
    if (!text || source.empty() || !ContainsSpriteTag(source)) return source;

    std::smatch lead, trail;
    bool hasLead = std::regex_search(source, lead, LeadingSprites());
    bool hasTrail = std::regex_search(source, trail, TrailingSprites());
    size_t leadLen = hasLead ? static_cast<size_t>(lead.length(0)) : 0;
    size_t trailLen = hasTrail ? static_cast<size_t>(trail.length(0)) : 0;
    // Without edge sprites there is nothing to move. In a text made of sprites alone both matches
    // can cover everything, and the length of the middle part below would wrap below zero.
    if ((leadLen == 0 && trailLen == 0) || leadLen + trailLen >= source.size()) return source;

    std::string middle = Trim(source.substr(leadLen, source.size() - leadLen - trailLen));
    std::string leadTags = hasLead ? Trim(lead[1].str()) : std::string();
    std::string trailTags = hasTrail ? Trim(trail[1].str()) : std::string();

    // Both gaps are first measured without added space; each end is then solved on its own and the
    // two results are joined below.
    text->setText(ComposeMoved(middle, leadTags, trailTags, 0, 0));
    text->ForceMeshUpdate();
    float endSpace = leadTags.empty() ? 0.f : SolveSpace(middle, leadTags, trailTags, true);
    float startSpace = trailTags.empty() ? 0.f : SolveSpace(middle, leadTags, trailTags, false);

    std::string result = ComposeMoved(middle, leadTags, trailTags, endSpace, startSpace);
    if (text->text() != result) {
        text->setText(result);
        text->ForceMeshUpdate();
    }
    return result;
}
