#pragma once
// Folder listings entry by entry. A listing holds the entries of one folder that match a pattern ("*" and
// "?" wildcards, case ignored), in the order of their names, case ignored; "." and ".." are not listed.
// A folder reached through links that leads back to a folder above it on its own path is not listed, so
// a scan that descends into every folder it meets always ends.
#include <QString>

struct filetime {
    qint32 dwlowdatetime = 0;
    qint32 dwhighdatetime = 0;
};

struct win32_find_data {
    quint32 dwfileattributes = 0;
    filetime ftcreationtime;
    filetime ftlastaccesstime;
    filetime ftlastwritetime;
    quint32 nfilesizehigh = 0;
    quint32 nfilesizelow = 0;
    quint32 dwreserved0 = 0;
    quint32 dwreserved1 = 0;
    // The entry's own name, without its folder.
    QString cfilename;
    QString calternate;
};

inline constexpr quint32 file_attribute_readonly = 1;
inline constexpr quint32 file_attribute_hidden = 2;
inline constexpr quint32 file_attribute_directory = 16;
inline constexpr quint32 file_attribute_archive = 32;
// The entry is a link: a linked folder reads 16 + 1024.
inline constexpr quint32 file_attribute_reparse_point = 1024;
inline constexpr quint32 invalid_file_attributes = 0xFFFFFFFF;
inline constexpr qint32 invalid_handle_value = -1;

// lpfilename: a folder, a separator ("\" or "/") and a name pattern. The handle of the listing, with its
// first entry in lpfindfiledata; -1 when the folder is missing, can't be read, holds no matching entry
// or leads back to a folder above it.
qint32 findfirstfile(const QString& lpfilename, win32_find_data& lpfindfiledata);
// Non-zero with the next entry in lpfindfiledata; 0 when no entry is left.
qint32 findnextfile(qint32 hfindfile, win32_find_data& lpfindfiledata);
// Non-zero when the handle was an open listing.
qint32 findclose(qint32 hfindfile);
// The attributes of one file or folder, invalid_file_attributes when it doesn't exist.
quint32 getfileattributes(const QString& lpfilename);
