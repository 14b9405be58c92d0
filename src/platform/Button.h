#pragma once
// A pressable button: tints its target graphic while pressed and fires its click handler when a
// press is released over it. Scenes wire the handler by name ("PopupAlert.OnOk").

#include <functional>
#include <memory>
#include <string>

#include "platform/Component.h"

namespace Platform {

class Graphic;

class Button : public Behaviour {
public:
    bool interactable = true;
    Graphic* targetGraphic = nullptr; // tinted; defaults to the node's own graphic
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    std::function<void()> onClick;
    std::string onClickName; // the handler as the scene names it, for scripts and errors

    bool IsPressed() const { return pressed_; }
    bool IsInteractable() const; // own flag and every enclosing canvas group
    void Click();                // runs onClick (exceptions are the frame loop's to catch)

    bool ReceivesPointer() const override { return IsInteractable(); }
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerClick(const PointerEvent& e) override;
    void OnPointerExit(const PointerEvent& e) override;
    void Awake() override;
    void Update() override;

protected:
    void ApplyTint();
    bool pressed_ = false;

private:
    // The tint multiplies the graphic's own colour, which code may change at any time: a colour
    // other than the one last shown is taken as the graphic's new own colour.
    Graphic* tinted_ = nullptr;
    Color base_ = Color::White();
    Color shown_ = Color::White();
    // The enclosing canvas groups, looked up again only when the chain of parents or their
    // component counts change, so that the check each frame needs no type lookups.
    struct GroupCache;
    mutable std::shared_ptr<GroupCache> groups_;
};

} // namespace Platform
