/* resource_ids.h - the numbers shared by kelora.rc and the shell: dialog
   controls, pictures and the program icon. Plain macros, because the
   resource compiler reads this file too. */
#ifndef KELORA_RESOURCE_IDS_H
#define KELORA_RESOURCE_IDS_H

/* Sign-in dialog "Dialogocska" */
#define IDC_EXIT 400
#define IDC_NEW_EXAMINATION 401
#define IDC_USAGE_HINTS 402
#define IDC_PARTICIPANT_NAME 403
#define IDC_EXPERIMENTER_NAME 404
#define IDC_PARTICIPANT_LABEL 405
#define IDC_EXPERIMENTER_LABEL 406

/* The picture controls that the program creates itself (title picture,
   feedback picture) */
#define IDC_PICTURE 65535

/* Bitmaps and icon */
#define IDB_TITLE 200
/* The title picture without its Hungarian lines, for the other languages */
#define IDB_TITLE_PLAIN 201
#define IDI_PROGRAM 408
#define IDB_WRONG 409
#define IDB_CORRECT 410
#define IDB_BLANK 411

#endif /* KELORA_RESOURCE_IDS_H */
