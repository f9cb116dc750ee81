// The default configuration document: a complete settings document in the
// tag-text format, on one line, every group and element closed by "</>". It
// is one entry of the vocabulary; neither module reads it.
#pragma once

class TString;

// The one setting behind every host name of the document: each server is a
// host under this domain (www., download., player., ping.).
extern const char kDefaultConfigurationDomain[];

// Composes the document; an invalid string when memory runs out.
TString MakeDefaultConfiguration();
