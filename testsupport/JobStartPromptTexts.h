#pragma once
// The English texts of the job-start prompts and their features' messages, as
// a text library the tests unpack for the thread.
namespace ordantest {

inline constexpr char kJobStartPromptTexts[] =
    "ORDAN-RESOURCES\t1\n"
    "S\t61\tPrivate\n"
    "S\t83\tPasscode:\n"
    "S\t197\t(%d characters)\n"
    "S\t1031\t<Document Name>\n"
    "S\t1169\tSecure Print\n"
    "S\t1229\tPasscode (%d-%d):\n"
    "S\t1312\tHelp\n"
    "S\t1232\tA passcode holds at least four characters.\n"
    "S\t1319\tThe job is cancelled.\n"
    "S\t1339\t\\\\/:*?\"<>|\n"
    "S\t1349\tThe secure-print job is cancelled.\n"
    "S\t1447\t(%d Digits)\n"
    "S\t1758\tThe saved job is cancelled.\n"
    "S\t1802\tSaved Job\n"
    "S\t1946\t<Default Folder>\n"
    "S\t2017\t(%d-%d Digits)\n"
    "S\t2283\tSaved Job\n"
    "S\t2412\tPasscode\n"
    "S\t2498\t0123456789\n"
    "S\t2602\tFolder Number (%d-%d):\n"
    "S\t2715\tJob Accounting\n"
    "S\t2983\tThe passcode has %d digits (%s).\n"
    "S\t3540\tJob Accounting\n"
    "S\t3705\tOK\n"
    "S\t4538\tLDAP Authenticated Printing\n"
    "S\t4541\tThe job is cancelled: no login.\n"
    "S\t4553\tThe directory refused the login.\n"
    "S\t4567\tFix for version %s (Recommended)\n"
    "S\t4641\tFolder Number\n"
    "S\t4664\tThe folder number lies between %d and %d.\n"
    "S\t5361\tThe two passcodes differ. Type the same passcode in both boxes.\n"
    "S\t1768\tHelp on the internet cannot be reached from this computer.\n";

}  // namespace ordantest
