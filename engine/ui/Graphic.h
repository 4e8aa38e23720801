#pragma once
// Drawable UI elements: the base that raycasts hit, Image and Text.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/TextAnchor.h"
#include "engine/render/Texture.h"

namespace engine {

class Camera;
class Canvas;
class RectTransform;

// A component that can veto a pointer hit on its object (and on its
// children's graphics).
class ICanvasRaycastFilter {
public:
    virtual ~ICanvasRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(const Vector2& screenPoint, Camera* eventCamera) = 0;
};

class Graphic : public Behaviour {
    VQ_TYPE(Graphic, Behaviour)

public:
    Graphic() : Behaviour(false) {}
    Graphic(const Graphic& other) = default;
    static void Register(TypeInfo& type);

    Color color = Color::white;
    // Whether pointer raycasts can hit it.
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    Canvas* canvas() const;
    // The filters on this object and its ancestors up to the canvas agree.
    virtual bool Raycast(const Vector2& screenPoint, Camera* eventCamera) const;
};

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic {
    VQ_TYPE(Image, Graphic)

public:
    Image() = default;
    Image(const Image& other) = default;
    static void Register(TypeInfo& type);

    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    // 0..1.
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float value);
    std::string spriteName() const { return sprite ? sprite->name : std::string(); }

private:
    // Scene files give the picture as {"sprite": "<resource name>"}.
    bool ReadSprite(std::string_view json, SceneLinks& links);
    float fillAmount_ = 1.0f;
};

class Text : public Graphic {
    VQ_TYPE(Text, Graphic)

public:
    Text() = default;
    Text(const Text& other) = default;
    static void Register(TypeInfo& type);

    std::string text;
    bool supportRichText = true;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;

    const std::string& GetText() const { return text; }
    void SetText(std::string value) { text = std::move(value); }
    // The text as shown: rich-text tags removed when rich text is on.
    std::string plainText() const;
};

// Removes well-formed <b> <i> <size=…> <color=…> <material=…> tags and <quad …/>;
// anything else stays as written.
std::string StripRichText(std::string_view text);

} // namespace engine
