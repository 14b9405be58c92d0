#pragma once
// The interface languages: the locale table has one column for each, and the preference store
// keeps the choice as this number ("AppCommon.Language"), so the values never change.

namespace App {

enum class ELanguage { None = 0, En, Ko, Ja, Zh_Simp, Zh_Trad, De, Fr, Es, Th, Id };

} // namespace App
