#pragma once
// Every message box of the program goes through messagebox(); tests install a responder that records
// each box and answers it instead of showing it.
#include <QString>
#include <functional>

enum class mb_icon { information, stopsign, exclamation, question, none };
enum class mb_buttons { ok, okcancel, yesno, yesnocancel, retrycancel, abortretryignore };

struct message_box_call {
    QString title;
    QString text;
    mb_icon icon = mb_icon::information;
    mb_buttons buttons = mb_buttons::ok;
    int default_button = 1;
    // False for a box shown without waiting (its answer is not asked for).
    bool waits = true;
};

// The number of the button chosen, counted from 1 in the order of `buttons` (Yes 1, No 2, ...).
// Inside an unattended_scope the box doesn't wait: it answers default_button (see unattended.h).
int messagebox(const QString& title, const QString& text, mb_icon icon = mb_icon::information,
               mb_buttons buttons = mb_buttons::ok, int default_button = 1);

// A box with an OK button that doesn't wait for it; a box of the same text already open is raised.
void show_message(const QString& title, const QString& text, mb_icon icon = mb_icon::information);

using message_box_responder = std::function<int(const message_box_call&)>;
// An empty responder brings back the real boxes.
void set_message_box_responder(message_box_responder responder);
