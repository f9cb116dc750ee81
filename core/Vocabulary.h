// The shared vocabulary: the product's key words as module-wide constant
// strings. Every entry is made explicitly by StartVocabulary, in table order,
// and destroyed in the reverse order by StopVocabulary; no entry depends on
// static initialisation. Between the two, Word(entry) reads an entry.
//
// Seven words stand in the table twice, as separate entries with equal text;
// the second carries the suffix 2 (movies2, update2, url2, misc2, basicmenu2,
// initial2, package2). Entries whose text is no identifier: "0" is zero, the
// file names drop their dots and underscores (metadata_txt ...), "delete" is
// delete_, and the default configuration document is defaultconfiguration.
#pragma once

// One macro table is the single source for both the entry names and their number: it is expanded
// once with a macro that keeps the identifier, giving the Vocab enumerators, and once with a macro
// that adds one, giving kVocabularySize. The two therefore cannot drift apart when a row is added
// or removed, and a further expansion of the same table meets the entries in the same order.
// Callers first run StartVocabulary, then name an entry through Vocab and get its string by
// reference from Word, and must let go of that reference before StopVocabulary. The forward
// declaration of TString is enough here because Word only returns a reference; code that uses the
// string's members needs the full class.
class TString;

// LB_VOCABULARY(WORD) expands WORD(identifier, literal) once per entry, in
// table order. The configuration document has no literal (nullptr): it is
// composed at start-up (core/DefaultConfiguration.h).
// clang-format off
#define LB_VOCABULARY(WORD) \
    WORD(uicontrol, "uicontrol") \
    WORD(shimcontrol, "shimcontrol") \
    WORD(strings, "strings") \
    WORD(nextpingdate, "nextpingdate") \
    WORD(nextnextpingdate, "nextnextpingdate") \
    WORD(current, "current") \
    WORD(download, "download") \
    WORD(installtype, "installtype") \
    WORD(tessweb, "tessweb") \
    WORD(location, "location") \
    WORD(statistics, "statistics") \
    WORD(worldregion, "worldregion") \
    WORD(lastnewsurl, "lastnewsurl") \
    WORD(tempfile, "tempfile") \
    WORD(uilanguage, "uilanguage") \
    WORD(movies, "movies") \
    WORD(ludoboxmovies, "ludoboxmovies") \
    WORD(update, "update") \
    WORD(obsolete, "obsolete") \
    WORD(delete_, "delete") \
    WORD(date, "date") \
    WORD(products, "products") \
    WORD(statisticsstarttime, "statisticsstarttime") \
    WORD(installstate, "installstate") \
    WORD(errors, "errors") \
    WORD(installstart, "installstart") \
    WORD(sessionstart, "sessionstart") \
    WORD(filesdownloaded, "filesdownloaded") \
    WORD(totalfilesdownloaded, "totalfilesdownloaded") \
    WORD(bytesdownloaded, "bytesdownloaded") \
    WORD(totalbytes, "totalbytes") \
    WORD(currenturl, "currenturl") \
    WORD(dialogsviewed, "dialogsviewed") \
    WORD(installattempts, "installattempts") \
    WORD(reported, "reported") \
    WORD(autoupdate, "autoupdate") \
    WORD(collectstats, "collectstats") \
    WORD(vn702installed, "vn702installed") \
    WORD(installtime, "installtime") \
    WORD(installpending, "installpending") \
    WORD(booting, "booting") \
    WORD(vnstate, "vnstate") \
    WORD(vn702down, "vn702down") \
    WORD(vn702allseen, "vn702allseen") \
    WORD(lastpfd, "lastpfd") \
    WORD(browserapp, "browserapp") \
    WORD(currentupdateversion, "currentupdateversion") \
    WORD(copiedfrom7, "copiedfrom7") \
    WORD(VNR10D80, "VNR10D80") \
    WORD(totalruns, "totalruns") \
    WORD(totalduration, "totalduration") \
    WORD(rightmousing, "rightmousing") \
    WORD(savesattempted, "savesattempted") \
    WORD(savescompleted, "savescompleted") \
    WORD(recentzubrix, "recentzubrix") \
    WORD(recentmovies, "recentmovies") \
    WORD(recentmovietimes, "recentmovietimes") \
    WORD(recentmovieversions, "recentmovieversions") \
    WORD(recentmoviessavable, "recentmoviessavable") \
    WORD(recentmoviesplayedfromremote, "recentmoviesplayedfromremote") \
    WORD(recentmoviessize, "recentmoviessize") \
    WORD(recentmoviesauthoredon, "recentmoviesauthoredon") \
    WORD(recentmoviesclickthroughs, "recentmoviesclickthroughs") \
    WORD(consolerecentmovies, "consolerecentmovies") \
    WORD(consolerecentmovietimes, "consolerecentmovietimes") \
    WORD(newestmovie, "newestmovie") \
    WORD(oldestmovie, "oldestmovie") \
    WORD(saveable, "saveable") \
    WORD(duration, "duration") \
    WORD(platformsavedon, "platformsavedon") \
    WORD(clickedthrough, "clickedthrough") \
    WORD(sampleperiod, "sampleperiod") \
    WORD(playedfromremote, "playedfromremote") \
    WORD(welcometitle, "welcometitle") \
    WORD(showinitialdialog, "showinitialdialog") \
    WORD(welcomedialogtext, "welcomedialogtext") \
    WORD(welcometext2, "welcometext2") \
    WORD(welcometext3, "welcometext3") \
    WORD(defaultworldregion, "defaultworldregion") \
    WORD(privtitle, "privtitle") \
    WORD(showprivacydialog, "showprivacydialog") \
    WORD(defaultcollectstats, "defaultcollectstats") \
    WORD(defaultautoupdate, "defaultautoupdate") \
    WORD(privinfourl, "privinfourl") \
    WORD(privtext1, "privtext1") \
    WORD(privtext2, "privtext2") \
    WORD(privtext3, "privtext3") \
    WORD(privcheckboxtext, "privcheckboxtext") \
    WORD(selltitle, "selltitle") \
    WORD(showsell, "showsell") \
    WORD(numsells, "numsells") \
    WORD(selltime, "selltime") \
    WORD(sellcycle, "sellcycle") \
    WORD(selltext, "selltext") \
    WORD(showfinaldialog, "showfinaldialog") \
    WORD(finaltitle, "finaltitle") \
    WORD(welcomecenterurl, "welcomecenterurl") \
    WORD(finaltext1, "finaltext1") \
    WORD(finaltext2, "finaltext2") \
    WORD(finaltext3, "finaltext3") \
    WORD(finaltext4, "finaltext4") \
    WORD(playerupdatetitle, "playerupdatetitle") \
    WORD(playerupdatetext, "playerupdatetext") \
    WORD(pluginupdatetitle, "pluginupdatetitle") \
    WORD(pluginupdatetext, "pluginupdatetext") \
    WORD(downloadtitle, "downloadtitle") \
    WORD(downloadtext, "downloadtext") \
    WORD(downloading, "downloading") \
    WORD(offernews, "offernews") \
    WORD(newstitle, "newstitle") \
    WORD(newstext, "newstext") \
    WORD(errorurl, "errorurl") \
    WORD(numsavedmovies, "numsavedmovies") \
    WORD(msvcrtdllurl, "msvcrtdllurl") \
    WORD(updatevantorurl, "updatevantorurl") \
    WORD(glintorurl, "glintorurl") \
    WORD(cancelquestion, "cancelquestion") \
    WORD(moreinfobuttonw, "moreinfobuttonw") \
    WORD(nextbuttonw, "nextbuttonw") \
    WORD(finishbuttonw, "finishbuttonw") \
    WORD(backbuttonw, "backbuttonw") \
    WORD(updatenowbuttonw, "updatenowbuttonw") \
    WORD(updatelaterbuttonw, "updatelaterbuttonw") \
    WORD(welcomebuttonw, "welcomebuttonw") \
    WORD(nottodaybuttonw, "nottodaybuttonw") \
    WORD(yesbuttonw, "yesbuttonw") \
    WORD(pingurl, "pingurl") \
    WORD(newsinvitation, "newsinvitation") \
    WORD(newsurl, "newsurl") \
    WORD(nextpinginterval, "nextpinginterval") \
    WORD(latestshimversion, "latestshimversion") \
    WORD(thisupdateversion, "thisupdateversion") \
    WORD(oldestcompatibleversion, "oldestcompatibleversion") \
    WORD(basefolder, "basefolder") \
    WORD(files, "files") \
    WORD(filename, "filename") \
    WORD(version, "version") \
    WORD(category, "category") \
    WORD(downloadpath, "downloadpath") \
    WORD(temppath, "temppath") \
    WORD(url, "url") \
    WORD(size, "size") \
    WORD(description, "description") \
    WORD(expire, "expire") \
    WORD(mandatory, "mandatory") \
    WORD(optional, "optional") \
    WORD(vantor, "vantor") \
    WORD(basicmenu, "basicmenu") \
    WORD(misc, "misc") \
    WORD(iml, "iml") \
    WORD(portableplayer, "portableplayer") \
    WORD(basicmenu2, "basicmenu") \
    WORD(msvcrt, "msvcrt") \
    WORD(glintorocx, "glintorocx") \
    WORD(zero, "0") \
    WORD(graphics, "graphics") \
    WORD(dynaplayer, "dynaplayer") \
    WORD(coreplayer, "coreplayer") \
    WORD(coreplayerzubrix, "coreplayerzubrix") \
    WORD(common, "common") \
    WORD(glintor, "glintor") \
    WORD(ok, "ok") \
    WORD(initial, "initial") \
    WORD(update2, "update") \
    WORD(newplug, "newplug") \
    WORD(fullinstall, "fullinstall") \
    WORD(broken, "broken") \
    WORD(Zubrix, "Zubrix") \
    WORD(Tessarine, "Tessarine") \
    WORD(zylMedia, "zylMedia") \
    WORD(action, "action") \
    WORD(error, "error") \
    WORD(file, "file") \
    WORD(failure, "failure") \
    WORD(success, "success") \
    WORD(initial2, "initial") \
    WORD(installduration, "installduration") \
    WORD(machinetype, "machinetype") \
    WORD(mode, "mode") \
    WORD(numberoffiles, "numberoffiles") \
    WORD(numberofpackages, "numberofpackages") \
    WORD(numberofproducts, "numberofproducts") \
    WORD(numberofstatistics, "numberofstatistics") \
    WORD(os, "os") \
    WORD(oslanguage, "oslanguage") \
    WORD(osversion, "osversion") \
    WORD(package, "package") \
    WORD(pluginversion, "pluginversion") \
    WORD(processor, "processor") \
    WORD(product, "product") \
    WORD(protocol, "protocol") \
    WORD(region, "region") \
    WORD(screen, "screen") \
    WORD(statistic, "statistic") \
    WORD(stringencoding, "stringencoding") \
    WORD(vnwidth, "vnwidth") \
    WORD(vnheight, "vnheight") \
    WORD(vnabout, "vnabout") \
    WORD(vncopyright, "vncopyright") \
    WORD(vnremote, "vnremote") \
    WORD(vncontextmenu, "vncontextmenu") \
    WORD(vnsendurl, "vnsendurl") \
    WORD(ludoboxversion, "ludoboxversion") \
    WORD(ludoboxdirectory, "ludoboxdirectory") \
    WORD(defaultconfiguration, nullptr) \
    WORD(remotenotloadedtext, "remotenotloadedtext") \
    WORD(remotesavenotenoughmemorytext, "remotesavenotenoughmemorytext") \
    WORD(remotesettingsdialogtitle, "remotesettingsdialogtitle") \
    WORD(remotecheckforupdatestitle, "remotecheckforupdatestitle") \
    WORD(remotecheckforupdatestext, "remotecheckforupdatestext") \
    WORD(remotesendusagedatatext, "remotesendusagedatatext") \
    WORD(remotesendusagedatanotetext, "remotesendusagedatanotetext") \
    WORD(remotebuttonstext, "remotebuttonstext") \
    WORD(remotehomeurl, "remotehomeurl") \
    WORD(remotesendurl, "remotesendurl") \
    WORD(remotesearchurl, "remotesearchurl") \
    WORD(remotehelpurl, "remotehelpurl") \
    WORD(remoteupsellurl, "remoteupsellurl") \
    WORD(remotecheckforupdatesurl, "remotecheckforupdatesurl") \
    WORD(remotesurpriseurl, "remotesurpriseurl") \
    WORD(remoteabouturl, "remoteabouturl") \
    WORD(remotegetludoboxurl, "remotegetludoboxurl") \
    WORD(remotebrowserlauncherrortitle, "remotebrowserlauncherrortitle") \
    WORD(remotebrowserlauncherrormessage, "remotebrowserlauncherrormessage") \
    WORD(conflictludoboxtext, "conflictludoboxtext") \
    WORD(vnpicon, "vnpicon") \
    WORD(vnpackage, "vnpackage") \
    WORD(parameters, "parameters") \
    WORD(pageurl, "pageurl") \
    WORD(candelete, "candelete") \
    WORD(vnrestart, "vnrestart") \
    WORD(vnpauseplay, "vnpauseplay") \
    WORD(vnfastforward, "vnfastforward") \
    WORD(vnvolume, "vnvolume") \
    WORD(vnsend, "vnsend") \
    WORD(vnsaveenabled, "vnsaveenabled") \
    WORD(vncontrollerid, "vncontrollerid") \
    WORD(vntargetid, "vntargetid") \
    WORD(console, "console") \
    WORD(urls, "urls") \
    WORD(misc2, "misc") \
    WORD(categoryname, "categoryname") \
    WORD(piconmember, "piconmember") \
    WORD(sizeinbytes, "sizeinbytes") \
    WORD(position, "position") \
    WORD(content, "content") \
    WORD(moviepathname, "moviepathname") \
    WORD(piconpathname, "piconpathname") \
    WORD(piconfile, "piconfile") \
    WORD(ludobox_picon_bmp, "__ludobox_picon__.bmp") \
    WORD(param, "param") \
    WORD(notavailable, "notavailable") \
    WORD(moviename, "moviename") \
    WORD(categories, "categories") \
    WORD(movies2, "movies") \
    WORD(name, "name") \
    WORD(value, "value") \
    WORD(metadata_txt, "metadata.txt") \
    WORD(rewind, "rewind") \
    WORD(zylmedia, "zylmedia") \
    WORD(support, "support") \
    WORD(datesaved, "datesaved") \
    WORD(sourceurl, "sourceurl") \
    WORD(urltable, "urltable") \
    WORD(from, "from") \
    WORD(to, "to") \
    WORD(moviedir, "moviedir") \
    WORD(moviefile, "moviefile") \
    WORD(vntotalsize, "vntotalsize") \
    WORD(movietype, "movietype") \
    WORD(tempmovies, "tempmovies") \
    WORD(preferences, "preferences") \
    WORD(preferences_txt, "preferences.txt") \
    WORD(package2, "package") \
    WORD(url2, "url") \
    WORD(vntitle, "vntitle") \
    WORD(vncategory, "vncategory") \
    WORD(ludobox_package_txt, "__ludobox_package__.txt") \
    WORD(ludoboxtotalplays, "ludoboxtotalplays") \
    WORD(ludoboxaverageplays, "ludoboxaverageplays") \
    WORD(movie, "movie") \
    WORD(staging, "staging") \
    WORD(allowzooming, "allowzooming")
// clang-format on

#define LB_VOCABULARY_ENUMERATOR(identifier, literal) identifier,
// An entry's value is its place in the table, counted from zero: uicontrol is 0, shimcontrol is 1,
// strings is 2. A row put in the middle shifts the value of each row after it, so a number is no
// lasting name for an entry and should not be stored beyond the build that made it. Two entries
// with equal text, such as update and update2, are still different values, so comparing Vocab
// values does not compare words. Identifiers must be unique and are case-sensitive: zylMedia and
// zylmedia are separate entries with different text. The enum is scoped, so plain names such as
// file, error or version do not clash with other names in the files that include this header.
enum class Vocab : int { LB_VOCABULARY(LB_VOCABULARY_ENUMERATOR) };
#undef LB_VOCABULARY_ENUMERATOR

// Each row becomes the text "+1", whatever its identifier or literal, so the row with nullptr
// counts like the others, and so does the second entry of a repeated word. The leading plus sign
// lets the rows follow one another without a separator: three rows after the starting 0 read 0 +1
// +1 +1, which is 3, and an empty table would still leave a valid 0.
#define LB_VOCABULARY_COUNT(identifier, literal) +1
// The number of rows, which is one more than the value of the last enumerator, because the
// enumerators start at zero and have no gaps. The valid values thus run from 0 to kVocabularySize
// - 1, allowzooming being the last, and a loop over the entries must stop before kVocabularySize,
// which itself names no entry. It is a constant expression, so it can size an array with one slot
// for each entry. Being const at namespace scope, it has internal linkage, so several source files
// can include this header without a duplicate definition at link time.
const int kVocabularySize = 0 LB_VOCABULARY(LB_VOCABULARY_COUNT);
#undef LB_VOCABULARY_COUNT

// The entry's string. Valid between StartVocabulary and StopVocabulary; an
// entry that could not be allocated at start-up is an invalid string.
const TString& Word(Vocab entry);

// Makes every entry in table order; does nothing when they exist already.
void StartVocabulary();
// Destroys every entry in the reverse order; does nothing when none exist.
void StopVocabulary();
