// One line of the update journal: a record type and its fields, separated by
// tabs, then a tab and the record's check (8 hex digits of a 32-bit FNV-1a of
// everything before that tab), ended by a line feed. Backslashes, tabs,
// carriage returns and line feeds inside a field are written as "\\", "\t",
// "\r" and "\n", so that any name read from the registry or the disk survives
// the round trip. A record torn by an interruption or garbled on the disk
// fails its check.
#pragma once

#include "core/PtrGroup.h"
#include "core/String.h"

// The records the journal knows.
enum class TJournalRecordType {
    Console,
    Begin,
    Filing,
    Discard,
    Done,
    Failed,
    TitlesDone,
    Order,
    Trim,
    PositionsDone,
    Rescue,
    RetiredCategory,
    EntryKept,
    RoundLeft,
    Finished,
    Unknown,
};

// The record type of a parsed record: Unknown for another word, or for the
// wrong number of fields.
TJournalRecordType RecordTypeOf(const TPtrGroup<TString>& parts);
// The word that starts a record of that type.
const char* RecordWord(TJournalRecordType type);

// The record as one line, line feed included; false when a field is invalid or
// memory ran out.
bool FormatJournalRecord(const char* type, const TString* fields, int fieldCount, TString& line);

// Checks one line (without its line feed) and splits it into its type and
// fields, undoing the escapes. False when its check fails or the line cannot
// be kept whole.
bool ParseJournalRecord(const char* line, int length, TPtrGroup<TString>& parts);

// Bytes as lower-case hexadecimal text, and back; the decoder fails on text
// that is not an even number of hex digits.
bool HexText(const char* bytes, int length, TString& text);
bool HexBytes(const TString& text, TString& bytes);
