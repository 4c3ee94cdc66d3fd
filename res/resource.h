// Ids of the string editor dialog and its controls, shared by kestovar.rc
// and the code.
#pragma once

#define IDD_STRING_EDITOR 101

#define IDC_FIND_TEXT 1000
#define IDC_FIND_SPECIAL 1001
#define IDC_FIND_APPEND 1002
#define IDC_SEARCH 1003
#define IDC_MODIFY_TEXT 1004
#define IDC_MODIFY_SPECIAL 1005
#define IDC_MODIFY_APPEND 1006
#define IDC_ADDRESS 1007
#define IDC_LENGTH 1008
#define IDC_REPLACE 1009
#define IDC_SAVE 1010
#define IDC_FIND_NEXT 1011

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif
