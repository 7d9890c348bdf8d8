#pragma once
// The database connection at start-up, held in the global guo_dbconnect.
#include <QString>
#include <functional>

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
    // false without one when the organisation-name window is cancelled or the session ends meanwhile.
    // A database that another program holds locked is tried again, quietly but for a line on the
    // splash, for up to busy_limit_ms before it counts as a failed connection.
    virtual bool of_connectdb();

    static constexpr int busy_limit_ms = 60 * 1000;
    static constexpr int busy_retry_ms = 1000;
    // Tests: what passes the time between two tries (an event loop of that many ms unless set).
    static void set_busy_wait(std::function<void(int ms)> wait);
};

extern nvo_dbconnect guo_dbconnect;
