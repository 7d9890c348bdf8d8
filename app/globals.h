#pragma once
// The application's global variables. gs_autorunappname is defined with the system service
// (services/pqx_n_api.h) and declared here again for the callers of this header.
#include <QString>

class uo_external_func;

// Data folder (without a trailing separator); display name of titles and message boxes.
extern QString gs_syspath;
extern QString gs_sysname;
// Error-log file, database version the program answers to, version label.
extern QString gs_errorlog;
extern QString gs_dbversion;
extern QString gs_sysversion;
// The name of the window property that marks the running copy's main window: "Broadcast".
extern QString gs_autorunappname;
// The logged-in user (empty while nobody is) and the login state with the user's nine rights:
// 1 play songs by hand, 2 favourite songs, 3 music tasks, 4 music library, 5 immediate broadcast,
// 6 broadcast tasks, 7 voice schemes, 8 drafts, 9 settings.
extern QString gs_userid;
extern QString gs_username;
extern bool gb_login;
extern bool gb_right1;
extern bool gb_right2;
extern bool gb_right3;
extern bool gb_right4;
extern bool gb_right5;
extern bool gb_right6;
extern bool gb_right7;
extern bool gb_right8;
extern bool gb_right9;
// The tray option: the main window starts hidden and hides when minimised.
extern bool gb_autotray;
// The organisation's name in Chinese and English (rows 3 and 4 of bc_t_parm).
extern QString gs_regchnname;
extern QString gs_regengname;

// Branding texts of "oem.ini" (section "oem"): software name, company, address, telephone, web address,
// contact person, instant-messaging number. An empty software name means an unbranded installation.
extern QString is_appname;
extern QString is_company;
extern QString is_address;
extern QString is_call;
extern QString is_http;
extern QString is_myname;
extern QString is_qq;

// Deployment settings: contact fall-backs shown when "oem.ini" gives none, the product's web address,
// the speech-engine download page and the built-in display name.
extern QString gs_tel;
extern QString gs_myname;
extern QString gs_company;
extern QString gs_http;
extern QString ls_httpxz;
extern QString gs_defaultsysname;

// The sound service, for the whole run.
extern uo_external_func gefunc;

// Fills the deployment-setting globals from the settings file.
void read_deployment_settings();
// The text of `key` in section "oem" of "oem.ini" in the data folder; "" when the file, section or key is
// missing.
QString oem_text(const QString& key);
// Reads the branding texts from "oem.ini". The main window's timer leaves the instant-messaging number out.
void read_oem_branding(bool with_qq = true);
