#pragma once
// The DataWindow objects of the music library: its class list, its song list, the class and song
// forms, and the picker's checkable song list.
#include "platform/datawindow/dw_object.h"

// Every music class (classid, classname, classorder), by classorder; saved to bc_t_musicclass.
dw_object bc_d_select_musicclass();
// The songs whose classid lies from :al_beg to :al_end, by musicorder; saved to bc_t_music, whose
// musicid the database assigns.
dw_object bc_d_brow_music();
// One class by :al_classid: its name (required, up to 50 characters) and order (required).
dw_object bc_d_view_musicclass();
// One song by :al_musicid: name (required), class (drop-down of the classes above 0), volume (required,
// 0 to 100 on a spin) and the file's path, shown only.
dw_object bc_d_view_music();
// The songs of :al_beg to :al_end as bc_d_brow_music reads them, each with a tick box (selectflag 0).
dw_object bc_d_select_music();

class QWidget;
class datastore;
class pqx_o_dw;
// A read-only list of the library's windows showing `object` on sqlca, the current row highlighted;
// placed in layout units.
pqx_o_dw* library_list(QWidget* parent, const dw_object& object, int x, int y, int width, int height);

// Loads `songs` (bc_d_brow_music or bc_d_select_music) with the songs of the current row of `classes`
// (every song for class 0); empties it when no class is current.
void retrieve_class_songs(const datastore& classes, datastore& songs);

// The limits of bc_t_music's name and path columns.
inline constexpr int music_name_limit = 100;
inline constexpr int music_path_limit = 255;
