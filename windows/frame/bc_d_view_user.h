#pragma once
// The form of one user (retrieve argument as_userid): id, name and the nine rights as check boxes.
#include "platform/datawindow/dw_object.h"

dw_object bc_d_view_user();
