#pragma once
// Turns one UI element back to unmirrored inside the mirrored UI, with its alignment, margins and inline
// sprites mirrored so that it reads naturally and sits where the mirrored layout puts it.
#include <regex>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIText.h"

class MirrorUIExclude : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "MirrorUIExclude";

    // World-space UI is reversed by the camera, not by a wrapper, so it follows the mode directly.
    bool _worldSpace = false;

    // Stored with the scene data so a copy made while flipped can be undone at creation.
    bool _flipped = false;
    bool _pivotChanged = false;
    float _origPivotX = 0.5f;
    float _pivotCompWidth = 0;
    bool _alignmentFlipped = false;
    int _origMeshTextAlignment = 0;  // engine::TextAlignment
    int _origTextAnchor = 0;         // engine::TextAnchor
    bool _marginsSwapped = false;
    engine::Vector4 _origMeshTextMargin;  // left, top, right, bottom
    bool _meshTextMirrored = false;
    std::string _spriteSourceText;
    std::string _spriteDisplayText;
    float _contentShift = 0;

    static void Describe(engine::TypeTable<MirrorUIExclude>& t) {
        t.Field("_worldSpace", &MirrorUIExclude::_worldSpace)
         .Field("_flipped", &MirrorUIExclude::_flipped)
         .Field("_pivotChanged", &MirrorUIExclude::_pivotChanged)
         .Field("_origPivotX", &MirrorUIExclude::_origPivotX)
         .Field("_pivotCompWidth", &MirrorUIExclude::_pivotCompWidth)
         .Field("_alignmentFlipped", &MirrorUIExclude::_alignmentFlipped)
         .Field("_origMeshTextAlignment", &MirrorUIExclude::_origMeshTextAlignment)
         .Field("_origTextAnchor", &MirrorUIExclude::_origTextAnchor)
         .Field("_marginsSwapped", &MirrorUIExclude::_marginsSwapped)
         .Field("_origMeshTextMargin", &MirrorUIExclude::_origMeshTextMargin)
         .Field("_meshTextMirrored", &MirrorUIExclude::_meshTextMirrored)
         .Field("_spriteSourceText", &MirrorUIExclude::_spriteSourceText)
         .Field("_spriteDisplayText", &MirrorUIExclude::_spriteDisplayText)
         .Field("_contentShift", &MirrorUIExclude::_contentShift);
    }

    // Inline sprite runs at the start and the end of a text; group 1 holds the tags.
    static const std::regex& LeadingSprites();
    static const std::regex& TrailingSprites();

    static engine::TextAlignment MirroredMeshTextAlignment(engine::TextAlignment a);
    static int MirroredTextAnchor(int anchor);

    // How far the mode has moved the element's anchored x.
    float AppliedShiftX() const;
    static float AppliedShiftXOf(const engine::Component* component);

    bool flipped() const { return _flipped; }
    float authoredSign() const { return _authoredSign; }
    bool IsMirroredContext() const;

    // Text rules, on the element's own mesh text.
    static std::string ComposeMoved(const std::string& middle, const std::string& leadTags,
                                    const std::string& trailTags, float endSpace, float startSpace);
    static std::string FormatSpace(float amount);
    std::string BuildMirroredSpriteText(const std::string& text);
    float MeasureContentCenterX();
    float MeasureEdgeGap(bool atEnd);
    float SolveSpace(const std::string& middle, const std::string& leadTags, const std::string& trailTags, bool atEnd);

    void Awake() override;
    void LateUpdate() override;

private:
    void CenterPivot();
    void RestorePivot();
    void FlipAlignment();
    void RestoreAlignment();
    void SyncMeshText();
    void RestoreMeshText();
    void ShiftAnchoredX(float dx);

    engine::Ref<engine::RectTransform> _rt;
    engine::Ref<engine::Text> _meshText;
    engine::Ref<engine::LegacyText> _uiText;
    float _authoredSign = 1;
};
