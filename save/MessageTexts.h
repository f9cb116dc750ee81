// The texts of the player family that the registry can replace: messages and
// web addresses, each under a key of the vocabulary, with a built-in English
// default. Replacements live under HKEY_CURRENT_USER in the player key
// ("Software\Tessarine\Vantor 8"), subkey "uicontrol", one subkey per text
// key whose default value is the text.
#pragma once

class TString;

// The host name of the service's web site in the default addresses.
extern const char kServiceWebSite[];

// The registry's text for the key when its key exists (the empty text when
// that key has no readable value); otherwise the built-in default of the key
// (compared exactly, letter case counts), or the empty text for an unknown key.
TString GetText(const TString& key);

// The built-in default alone; the empty text for an unknown key.
TString DefaultText(const TString& key);
