#pragma once
// "操作成功": open_popup(new pqx_w_sucess) and forget it; it closes itself after one second.
#include "foundation/pqx_w_notice.h"

class pqx_w_sucess : public pqx_w_notice {
    Q_OBJECT
  public:
    pqx_w_sucess();
};
