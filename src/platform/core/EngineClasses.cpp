/*
 * Fills the class registry with the engine's components, so that scene data can create them by
 * name and set their members. Each group function chains builder calls that give a class its base,
 * its plain members, its enums with their accepted names, and custom setters where a plain
 * assignment is not enough. Base classes are registered ahead of the classes that name them and
 * have no create function. The names given here are the vocabulary of scene files, so renaming one
 * breaks the scenes that use it.
 */
#include "platform/core/EngineClasses.h"

#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/ClassRegistry.h"
#include "platform/ContentSizeFitter.h"
#include "platform/GridLayout.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/RenderCache.h"
#include "platform/ScrollList.h"
#include "platform/Shadow.h"
#include "platform/Text.h"

namespace Platform {

namespace {
// A base that binds and handlers may name but that scenes never add as a component.
template <class T> ClassBuilder<T> BaseClass(const std::string& name) {
    // The builder exists before create is cleared, so a create function set by its constructor
    // would not survive the next line.
    ClassBuilder<T> builder(name, "Platform." + name);
    ClassRegistry::Add(typeid(T), name, "Platform." + name).create = nullptr;
    return builder;
}

// Gives a class a short and a qualified name: "Image" also becomes "Platform.Image".
template <class T> ClassBuilder<T> EngineClass(const std::string& name) {
    return ClassBuilder<T>(name, "Platform." + name);
}

// This table and kAnchors are built during static initialisation. Registration reads both, so it
// must not run from a static object in another file, where the order of construction is not
// defined.
const std::map<std::string, Typeface> kTypefaces{
    {"Locale", Typeface::Locale},
    {"Latin", Typeface::Latin},
    {"Thai", Typeface::Thai},
    {"Japanese", Typeface::Japanese},
    {"Korean", Typeface::Korean},
    {"SimplifiedChinese", Typeface::SimplifiedChinese},
    {"TraditionalChinese", Typeface::TraditionalChinese},
};
// Shared by the text alignment and the grid's child alignment, so a name added here is accepted by
// both.
const std::map<std::string, TextAnchor> kAnchors{
    {"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
    {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
    {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
    {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
    {"LowerRight", TextAnchor::LowerRight},
};

// Graphic comes first because Image and Text name it as their base; they list only their own
// members, while color and raycastTarget are declared once on Graphic.
void RegisterGraphics() {
    BaseClass<Graphic>("Graphic")
        .Base<Component>()
        .Property("color", &Graphic::color)
        .Property("raycastTarget", &Graphic::raycastTarget);

    EngineClass<Image>("Image")
        .Base<Graphic>()
        .Property("sprite", &Image::sprite)
        // "type" names the component itself in a scene, so the member goes by imageType.
        .Enum("imageType", &Image::type,
              {{"Simple", Image::Type::Simple}, {"Sliced", Image::Type::Sliced}})
        .Property("sliceBorder", &Image::sliceBorder)
        .Enum("shape", &Image::shape,
              {{"Rect", Image::Shape::Rect},
               {"Rounded", Image::Shape::Rounded},
               {"Capsule", Image::Shape::Capsule}})
        .Property("cornerRadius", &Image::cornerRadius)
        .Property("preserveAspect", &Image::preserveAspect);

    EngineClass<Text>("Text")
        .Base<Graphic>()
        .Property("text",
                  [](Text& t, const Json& j, std::string& e) {
                      std::string s;
                      // The value is read into a local first, so when ReadJson fails the component
                      // keeps its old text and the message goes back through e. A good value goes
                      // through SetText instead of straight into a member.
                      if (!ReadJson(j, s, e)) return false;
                      t.SetText(std::move(s));
                      return true;
                  })
        .Property("font", &Text::font)
        .Property("fontSize", &Text::fontSize)
        .Enum("alignment", &Text::alignment, kAnchors)
        .Property("wrap", &Text::wrap)
        .Property("richText", &Text::richText)
        .Property("lineSpacing", &Text::lineSpacing)
        .Enum("typeface", &Text::typeface, kTypefaces);

    EngineClass<RenderCache>("RenderCache")
        .Base<Component>()
        .Property("background", &RenderCache::background);
    EngineClass<Shadow>("Shadow")
        .Base<Component>()
        .Property("effectColor", &Shadow::effectColor)
        .Property("effectDistance", &Shadow::effectDistance);

    // An Animator's alpha track prefers this alpha over the graphic's colour when both are on one
    // node, so adding a group to a node changes what such a track drives.
    EngineClass<CanvasGroup>("CanvasGroup")
        .Base<Component>()
        .Property("alpha", &CanvasGroup::alpha)
        .Property("interactable", &CanvasGroup::interactable)
        .Property("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

void RegisterInteraction() {
    EngineClass<Button>("Button")
        .Base<Behaviour>()
        .Property("interactable", &Button::interactable)
        .Property("normalColor", &Button::normalColor)
        .Property("pressedColor", &Button::pressedColor)
        .Property("disabledColor", &Button::disabledColor)
        // A child node that should be tinted instead of the button's own: "bind":
        // "Button.targetGraphic" on that child.
        .Field("targetGraphic", &Button::targetGraphic);

    // The states map leads from a state name to a clip name: {"open": "PopupShow"} makes
    // Play("open") load PopupShow. A state without an entry plays the clip of its own name, so the
    // map need only hold the differing ones. An empty defaultState plays nothing on enable.
    EngineClass<Animator>("Animator")
        .Base<Behaviour>()
        .Property("states", &Animator::states)
        .Property("defaultState", &Animator::defaultState);

    EngineClass<ScrollList>("ScrollList")
        .Base<Behaviour>()
        .Property("rowTemplate", &ScrollList::rowTemplate)
        .Property("rowHeight", &ScrollList::rowHeight)
        .Property("spacing", &ScrollList::spacing);
}

void RegisterLayout() {
    EngineClass<GridLayout>("GridLayout")
        .Base<Component>()
        .Property("cellSize", &GridLayout::cellSize)
        .Property("spacing", &GridLayout::spacing)
        .Property("paddingLeft", &GridLayout::paddingLeft)
        .Property("paddingRight", &GridLayout::paddingRight)
        .Property("paddingTop", &GridLayout::paddingTop)
        .Property("paddingBottom", &GridLayout::paddingBottom)
        .Enum("startAxis", &GridLayout::startAxis,
              {{"Horizontal", GridLayout::Axis::Horizontal},
               {"Vertical", GridLayout::Axis::Vertical}})
        .Enum("constraint", &GridLayout::constraint,
              {{"Flexible", GridLayout::Constraint::Flexible},
               {"FixedColumnCount", GridLayout::Constraint::FixedColumnCount},
               {"FixedRowCount", GridLayout::Constraint::FixedRowCount}})
        .Property("constraintCount", &GridLayout::constraintCount)
        .Enum("childAlignment", &GridLayout::childAlignment, kAnchors);

    using Fit = enum ContentSizeFitter::Fit; // the type, not the member function
    // One table serves both axes, so a fit mode added here can be set for width and height alike.
    const std::map<std::string, Fit> fits{{"Unconstrained", Fit::Unconstrained},
                                          {"PreferredSize", Fit::PreferredSize}};
    // The axes are independent: with PreferredSize on one and Unconstrained on the other, Fit
    // changes sizeDelta on the first axis only. With both unconstrained it returns at once.
    EngineClass<ContentSizeFitter>("ContentSizeFitter")
        .Base<Component>()
        .Enum("horizontalFit", &ContentSizeFitter::horizontalFit, fits)
        .Enum("verticalFit", &ContentSizeFitter::verticalFit, fits);
}

void RegisterAudio() {
    EngineClass<AudioSource>("AudioSource")
        .Base<Component>()
        .Property("clip",
                  [](AudioSource& s, const Json& j, std::string& e) {
                      // The scene gives a path, and the clip is loaded while the property is being
                      // set. Only a value that ReadJson cannot read as text is an error here.
                      std::string path;
                      if (!ReadJson(j, path, e)) return false;
                      s.clip = Audio::LoadClip(path);
                      // A missing sound is logged and the scene plays on without it.
                      if (!s.clip) Log::Warning("Audio clip not found: " + path);
                      // True even when the clip is null, so code that uses the source has to
                      // expect a null clip.
                      return true;
                  })
        .Property("loop", &AudioSource::loop)
        .Property("mute", &AudioSource::mute)
        .Property("volume", &AudioSource::volume)
        .Property("pitch", &AudioSource::pitch);

    // Has no properties to set; the entry lets scenes name the class.
    EngineClass<AudioListener>("AudioListener").Base<Component>();
}
} // namespace

// Component and Behaviour go first, since the groups name them as bases and Behaviour itself names
// Component. A new group function has to be called here, or its classes stay unknown to the
// registry.
void RegisterEngineClasses() {
    BaseClass<Component>("Component");
    BaseClass<Behaviour>("Behaviour").Base<Component>();
    RegisterGraphics();
    RegisterInteraction();
    RegisterLayout();
    RegisterAudio();
}

} // namespace Platform
