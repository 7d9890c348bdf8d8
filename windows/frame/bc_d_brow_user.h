#pragma once
// The user list: line number, user id and name of every user, in the database's order; saves deletions.
#include "platform/datawindow/dw_object.h"

dw_object bc_d_brow_user();
