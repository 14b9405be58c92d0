#pragma once
// Shows and hides the scene's pre-built dialogs, its children, keeping a stack of the names
// opened so that closing (and the back key) always takes the topmost one.

#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "app/Popup.h"

namespace MetaGame {

class PopupManager : public Platform::Behaviour {
public:
    static PopupManager* singleton;

    std::vector<Popup*> m_PopupList;          // one per child holding a popup, in child order
    std::vector<std::string> m_PopupNameList; // the child's name without "_", same index

    // Shows the popup registered for class T and returns it for the caller to fill; none when T
    // has no popup here (logged).
    template <class T> static T* ShowPopup() { return dynamic_cast<T*>(ShowPopup(NameOf<T>())); }
    // The popup registered for T, open or not; none when T is not registered.
    template <class T> static Popup* GetPopup() { return GetPopup(NameOf<T>()); }

    static Popup* ShowPopup(const std::string& name);
    static Popup* GetPopup(std::string_view name);
    static void HidePopup(); // closes the topmost popup; the close sound plays regardless
    static Popup* GetCurrentPopup();
    static int GetPopupCount();
    static std::vector<std::string> PopupStack(); // bottom first

    void Awake() override;
    void OnDestroy() override;
    static void Reflect();

private:
    // A popup class goes by its class name without the "MetaGame." namespace.
    static std::string RegistryName(const std::type_info& type);
    template <class T> static std::string NameOf() { return RegistryName(typeid(T)); }
    void FillRegistry();
    void RefreshDims();
    int IndexOf(std::string_view name) const;

    std::vector<std::string> _popupStack; // topmost last
};

} // namespace MetaGame
