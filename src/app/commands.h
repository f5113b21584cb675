#pragma once
// Command numbers of the tray menu: the identifiers of its items.

#define CMD_SETTINGS 1
#define CMD_STATISTICS 2
#define CMD_EXIT 3
#define CMD_ABOUT 5
#define CMD_CONNECTIONS 6
