// The German reasons of the log's rules, written once: the uninstaller names them for an entry
// of a log it refuses, the wizard for an entry of a script it refuses. UTF-8.
#pragma once

namespace logrules::texts {

inline constexpr const char* BadParts =
    " enthält unzulässige Namensteile (etwa \"..\").";
inline constexpr const char* Protected =
    " nennt einen Ordner, der nicht entfernt werden darf (Laufwerk, Windows-, System- oder "
    "Shell-Ordner).";
inline constexpr const char* OutsideTarget = " liegt außerhalb des Zielordners.";
inline constexpr const char* NotAboveTarget = " liegt nicht über dem Zielordner.";
inline constexpr const char* OutsideShortcutPlaces =
    " liegt weder im Zielordner noch in der Programmgruppe oder einem Shell-Ordner.";
inline constexpr const char* NotShortcut = " ist keine Verknüpfung (\".lnk\").";
inline constexpr const char* OutsideGroupPlaces =
    " liegt weder im Zielordner noch in einem Shell-Ordner.";
inline constexpr const char* BadRegistryName = " ist kein gültiger Registrierungsname.";

}  // namespace logrules::texts
