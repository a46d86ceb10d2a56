// Resource ids of the program's icon and pictures. Written by make-pictures.py.
#pragma once

#define IDI_SETUP 1
#define IDC_LINKHAND 201  // the effect label's link cursor

#define IDB_WEITER       101  // forward button
#define IDB_ABBRUCH      102  // cancel button
#define IDB_OK           103  // OK button
#define IDB_JA           104  // yes button
#define IDB_NEIN         105  // no button
#define IDB_BEENDEN      106  // finish button
#define IDB_STARTEN      107  // start button
#define IDB_SUCHEN       108  // browse button, above its caption (32 x 32)
#define IDB_ORDNER       109  // folder symbol of the target page (32 x 32)
#define IDB_KOPIEREN     110  // symbol of the copy page (32 x 32)
#define IDB_PRGGRUPPE    111  // symbol of the program group page (32 x 32)
#define IDB_RECHTS       112  // module page: move to the right
#define IDB_RECHTS_GRAU  113  // the same, greyed out
#define IDB_LINKS        114  // module page: move to the left
#define IDB_LINKS_GRAU   115  // the same, greyed out

#ifndef RC_INVOKED
namespace resources {
// The file of each picture in the resources folder, for loading without the resource section.
struct PictureFile {
    int id;
    const char* file;
};
inline constexpr PictureFile kPictureFiles[] = {
    {IDB_WEITER, "weiter.bmp"},
    {IDB_ABBRUCH, "abbruch.bmp"},
    {IDB_OK, "ok.bmp"},
    {IDB_JA, "ja.bmp"},
    {IDB_NEIN, "nein.bmp"},
    {IDB_BEENDEN, "beenden.bmp"},
    {IDB_STARTEN, "starten.bmp"},
    {IDB_SUCHEN, "suchen.bmp"},
    {IDB_ORDNER, "ordner.bmp"},
    {IDB_KOPIEREN, "kopieren.bmp"},
    {IDB_PRGGRUPPE, "prggruppe.bmp"},
    {IDB_RECHTS, "rechts.bmp"},
    {IDB_RECHTS_GRAU, "rechts_grau.bmp"},
    {IDB_LINKS, "links.bmp"},
    {IDB_LINKS_GRAU, "links_grau.bmp"},
};
}  // namespace resources
#endif
