#pragma once
// The database connection at start-up, held in the global guo_dbconnect.
#include <QString>

class nvo_dbconnect {
  public:
    virtual ~nvo_dbconnect() = default;

    // The data folder: the registry store's "SYSPath", else the program's folder. Sets gs_syspath, the
    // folder where files named by bare name are found, and the error-log path gs_errorlog.
    virtual void of_setsyspath();
    // In order: the data folder, the connection of sqlca to "Tolvanedata" as "Admin" with the password
    // setting, the stored version (row 1 of bc_t_parm), the branding of "oem.ini", the version check,
    // the organisation name (rows 3 and 4) and the organisation-name window when the Chinese name is
    // blank. False after a message of its own when the connection fails or the version differs, and
    // false without one when the organisation-name window is cancelled.
    virtual bool of_connectdb();
};

extern nvo_dbconnect guo_dbconnect;
