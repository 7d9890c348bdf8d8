#pragma once
// Where the built-in default display name comes from. It is a plain deployment setting ("DisplayName")
// and needs no deciphering; the service is held in the global guo_des.
#include <QString>

class pqx_n_des {
  public:
    virtual ~pqx_n_des() = default;
    // The display name of an unbranded installation.
    virtual QString of_sysname() const;
};

extern pqx_n_des guo_des;
