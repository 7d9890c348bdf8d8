#pragma once
// Checks, on any engine, that every table takes and gives back a value in each column the program uses.
class transaction;

void expect_every_column_round_trips(transaction& t);
// Keys the database assigns are given on insert, distinct and growing; user ids are unique.
void expect_assigned_keys_and_unique_users(transaction& t);
// Installs, lets the operator change a value and delete a row, installs again: only the missing row
// comes back and Admin keeps the first password.
void expect_second_install_changes_nothing(transaction& t);
// Every seed row holds what a new installation needs.
void expect_seed_rows(transaction& t);
