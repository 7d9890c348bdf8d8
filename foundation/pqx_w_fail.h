#pragma once
// "操作失败": open_popup(new pqx_w_fail) and forget it; it closes itself after one second.
#include "foundation/pqx_w_notice.h"

class pqx_w_fail : public pqx_w_notice {
    Q_OBJECT
  public:
    pqx_w_fail();
};
