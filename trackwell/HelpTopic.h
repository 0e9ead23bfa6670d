#pragma once
// Where a page's help topic opens: the workflow plug-in's help location
// with the topic put in place of its one "%s".
#include "CXString.h"

enum class HelpTarget {
  None,        // nothing to open: blank topic or location, or not a help file
  Web,         // an http or https address
  LocalFile,   // an existing help file
};

// The topic goes in as text (a "%" in it or elsewhere in the location is no
// directive); only web addresses and existing files are opened.
HelpTarget ResolveHelpTopic(const CXString& krcsLocation, const CXString& krcsTopic, CXString& rcsTarget);

// A topic names a file in its help folder: a separator, a drive's colon or
// ".." (a device may name the topic) would reach a file elsewhere.
bool IsHelpTopicName(const CXString& krcsTopic);
