-- The quiz database: 22 tables (and the keyword index of vocabbnk). Field order is part of the contract
-- (testdetails is filled positionally). Types: INTEGER for numbers and for
-- logical fields (0/1), TEXT for character and text fields, ISO 8601 TEXT for
-- dates and date-times. Nothing is ever NULL: every field has a default, as a
-- freshly appended blank record is expected to have.
-- Index names are the tag names the program orders and seeks by.

CREATE TABLE "agegroup" (
  "agegrpid"   INTEGER NOT NULL PRIMARY KEY,
  "agegrpdesc" TEXT NOT NULL DEFAULT ''
);
CREATE INDEX "agegroup_agegrpdesc" ON "agegroup" ("agegrpdesc");

CREATE TABLE "attrtyp" (
  "attrtypid"  INTEGER NOT NULL PRIMARY KEY,
  "attrtypdes" TEXT NOT NULL DEFAULT ''
);

CREATE TABLE "config" (
  "markperque" INTEGER NOT NULL DEFAULT 0,
  "markhint"   INTEGER NOT NULL DEFAULT 0,
  "minque"     INTEGER NOT NULL DEFAULT 0,
  "maxque"     INTEGER NOT NULL DEFAULT 0,
  "agentname"  TEXT NOT NULL DEFAULT '',
  "agentfile"  TEXT NOT NULL DEFAULT '',
  "apppath"    TEXT NOT NULL DEFAULT '',
  "regpath"    TEXT NOT NULL DEFAULT '',
  "bacpath"    TEXT NOT NULL DEFAULT '',
  "skin"       TEXT NOT NULL DEFAULT '',
  "rephead1"   TEXT NOT NULL DEFAULT '',
  "repfooter1" TEXT NOT NULL DEFAULT '',
  "defheader"  TEXT NOT NULL DEFAULT '',
  "deffooter"  TEXT NOT NULL DEFAULT '',
  "flashfld1"  TEXT NOT NULL DEFAULT '',
  "flashfld2"  TEXT NOT NULL DEFAULT '',
  "flashfld3"  TEXT NOT NULL DEFAULT '',
  "eightflash" INTEGER NOT NULL DEFAULT 0,
  "testopt"    INTEGER NOT NULL DEFAULT 0,
  "vocab"      INTEGER NOT NULL DEFAULT 0,
  "repinc"     INTEGER NOT NULL DEFAULT 0,
  "newtest"    INTEGER NOT NULL DEFAULT 0,
  "repcri"     INTEGER NOT NULL DEFAULT 0,
  "reptest"    INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE "dataversion" (
  "datadesc" TEXT NOT NULL DEFAULT ''
);

CREATE TABLE "difflvl" (
  "diffilvid"   INTEGER NOT NULL PRIMARY KEY,
  "diffilvdscr" TEXT NOT NULL DEFAULT ''
);
CREATE INDEX "difflvl_diffilvdsc" ON "difflvl" ("diffilvdscr");

CREATE TABLE "infosrc" (
  "infosrcid"  INTEGER NOT NULL PRIMARY KEY,
  "infosrcdes" TEXT NOT NULL DEFAULT ''
);
CREATE INDEX "infosrc_infosrcdes" ON "infosrc" ("infosrcdes");

CREATE TABLE "langtyp" (
  "langtypid"  INTEGER NOT NULL PRIMARY KEY,
  "langtypdes" TEXT NOT NULL DEFAULT ''
);

CREATE TABLE "nxtval" (
  "tablename" TEXT NOT NULL PRIMARY KEY,
  "curval"    INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE "pronounce" (
  "pronchar" TEXT NOT NULL DEFAULT '',
  "order"    INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX "pronounce_order" ON "pronounce" ("order");

CREATE TABLE "speechprt" (
  "pospeechid" INTEGER NOT NULL PRIMARY KEY,
  "pospeechde" TEXT NOT NULL DEFAULT ''
);
CREATE INDEX "speechprt_pospeechde" ON "speechprt" ("pospeechde");

CREATE TABLE "subject" (
  "subjectid"  INTEGER NOT NULL PRIMARY KEY,
  "subjectdes" TEXT NOT NULL DEFAULT ''
);
CREATE INDEX "subject_subjectdes" ON "subject" ("subjectdes");

CREATE TABLE "testdetails" (
  "qid"       INTEGER NOT NULL DEFAULT 0,
  "vocabid"   INTEGER NOT NULL DEFAULT 0,
  "marks"     INTEGER NOT NULL DEFAULT 0,
  "isright"   INTEGER NOT NULL DEFAULT 0,
  "hint"      INTEGER NOT NULL DEFAULT 0,
  "attempted" INTEGER NOT NULL DEFAULT 0,
  "istest"    INTEGER NOT NULL DEFAULT 0,
  "useropt"   TEXT NOT NULL DEFAULT '',
  "opts"      TEXT NOT NULL DEFAULT '',
  PRIMARY KEY ("qid", "vocabid")
);
CREATE INDEX "testdetails_vocabid" ON "testdetails" ("vocabid");

CREATE TABLE "testfilter" (
  "filterid"     INTEGER NOT NULL PRIMARY KEY,
  "datetime"     TEXT NOT NULL DEFAULT '',
  "descr"        TEXT NOT NULL DEFAULT '',
  "command"      TEXT NOT NULL DEFAULT '',
  "keywordtxt"   TEXT NOT NULL DEFAULT '',
  "ageid"        INTEGER NOT NULL DEFAULT 1,
  "tformatid"    INTEGER NOT NULL DEFAULT 0,
  "testtype"     TEXT NOT NULL DEFAULT '',
  "tmperque"     INTEGER NOT NULL DEFAULT 10,
  "chksilent"    INTEGER NOT NULL DEFAULT 0,
  "istest"       INTEGER NOT NULL DEFAULT 0,
  "eachans"      INTEGER NOT NULL DEFAULT 0,
  "allans"       INTEGER NOT NULL DEFAULT 0,
  "infosrcid"    INTEGER NOT NULL DEFAULT 1,
  "typeid"       INTEGER NOT NULL DEFAULT 1,
  "diffid"       INTEGER NOT NULL DEFAULT 1,
  "subjid"       INTEGER NOT NULL DEFAULT 1,
  "posid"        INTEGER NOT NULL DEFAULT 1,
  "username"     TEXT NOT NULL DEFAULT '',
  "fromdt"       TEXT NOT NULL DEFAULT '',
  "todt"         TEXT NOT NULL DEFAULT '',
  "charactertxt" TEXT NOT NULL DEFAULT '',
  "include"      TEXT NOT NULL DEFAULT '',
  "exclude"      TEXT NOT NULL DEFAULT '',
  "wordlen"      INTEGER NOT NULL DEFAULT 0,
  "vocsearch"    INTEGER NOT NULL DEFAULT 0,
  "revsearch"    INTEGER NOT NULL DEFAULT 0,
  "revkey"       TEXT NOT NULL DEFAULT '',
  "chkshort"     INTEGER NOT NULL DEFAULT 0,
  "chklong"      INTEGER NOT NULL DEFAULT 0,
  "chkattr"      INTEGER NOT NULL DEFAULT 0,
  "cmbbookmrk"   INTEGER NOT NULL DEFAULT 0,
  "txtbookmrk"   TEXT NOT NULL DEFAULT '',
  "cmbattach"    INTEGER NOT NULL DEFAULT 0,
  "txtattach"    TEXT NOT NULL DEFAULT '',
  "cmbfavourite" INTEGER NOT NULL DEFAULT 0,
  "cmbflag"      INTEGER NOT NULL DEFAULT 0,
  "diamond"      INTEGER NOT NULL DEFAULT 0,
  "bookmark"     INTEGER NOT NULL DEFAULT 0,
  "bookmarktext" TEXT NOT NULL DEFAULT '',
  "attachment"   INTEGER NOT NULL DEFAULT 0,
  "attachtext"   TEXT NOT NULL DEFAULT '',
  "practice"     INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE "testformat" (
  "tformatid"  INTEGER NOT NULL PRIMARY KEY,
  "testtype"   TEXT NOT NULL DEFAULT '',
  "testmodule" TEXT NOT NULL DEFAULT '',
  "timeperque" INTEGER NOT NULL DEFAULT 0,
  "singleque"  INTEGER NOT NULL DEFAULT 0,
  "shownext"   INTEGER NOT NULL DEFAULT 0,
  "useagent"   INTEGER NOT NULL DEFAULT 0,
  "istest"     INTEGER NOT NULL DEFAULT 0,
  "eachans"    INTEGER NOT NULL DEFAULT 0,
  "allans"     INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE "testque" (
  "qid"        INTEGER NOT NULL PRIMARY KEY,
  "filterid"   INTEGER NOT NULL DEFAULT 0,
  "quizdate"   TEXT NOT NULL DEFAULT '',
  "descr"      TEXT NOT NULL DEFAULT '',
  "tformatid"  INTEGER NOT NULL DEFAULT 0,
  "timelimit"  INTEGER NOT NULL DEFAULT 0,
  "totalque"   INTEGER NOT NULL DEFAULT 0,
  "totalmarks" INTEGER NOT NULL DEFAULT 0,
  "hintsused"  INTEGER NOT NULL DEFAULT 0,
  "actright"   INTEGER NOT NULL DEFAULT 0,
  "actmarks"   INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX "testque_filterid" ON "testque" ("filterid");

CREATE TABLE "userinfo" (
  "cloginid" TEXT NOT NULL DEFAULT ''
);

CREATE TABLE "vocabattr" (
  "vocabid"    INTEGER NOT NULL DEFAULT 0,
  "attrtypid"  INTEGER NOT NULL DEFAULT 0,
  "vocabatdes" TEXT NOT NULL DEFAULT ''
);
CREATE INDEX "vocabattr_vocabid" ON "vocabattr" ("vocabid");

CREATE TABLE "vocabbnk" (
  "vocabid"      INTEGER NOT NULL PRIMARY KEY,
  "vocabulary"   TEXT NOT NULL DEFAULT '',
  "shortmeaning" TEXT NOT NULL DEFAULT '',
  "meaning"      TEXT NOT NULL DEFAULT '',
  "optiona"      TEXT NOT NULL DEFAULT '',
  "optionb"      TEXT NOT NULL DEFAULT '',
  "optionc"      TEXT NOT NULL DEFAULT '',
  "optiond"      TEXT NOT NULL DEFAULT '',
  "aiscorrect"   INTEGER NOT NULL DEFAULT 0,
  "biscorrect"   INTEGER NOT NULL DEFAULT 0,
  "ciscorrect"   INTEGER NOT NULL DEFAULT 0,
  "discorrect"   INTEGER NOT NULL DEFAULT 0,
  "ltestapr"     INTEGER NOT NULL DEFAULT 0,
  "agegrpid"     INTEGER NOT NULL DEFAULT 0,
  "diffilvid"    INTEGER NOT NULL DEFAULT 0,
  "infosrcid"    INTEGER NOT NULL DEFAULT 0,
  "pospeechid"   INTEGER NOT NULL DEFAULT 0,
  "subjectid"    INTEGER NOT NULL DEFAULT 0,
  "vocabtypid"   INTEGER NOT NULL DEFAULT 0,
  "langtypid"    INTEGER NOT NULL DEFAULT 0,
  "entrydate"    TEXT NOT NULL DEFAULT '',
  "pronunciat"   TEXT NOT NULL DEFAULT '',
  "origin"       TEXT NOT NULL DEFAULT '',
  "filepath"     TEXT NOT NULL DEFAULT ''
);
CREATE INDEX "vocabbnk_agegrpid" ON "vocabbnk" ("agegrpid");
CREATE INDEX "vocabbnk_pospeechid" ON "vocabbnk" ("pospeechid");
-- The draw reads the used mark of every candidate, and start-up clears only
-- the marked questions: both read these indexes instead of the whole bank.
CREATE INDEX "vocabbnk_ltestapr" ON "vocabbnk" ("ltestapr");
CREATE INDEX "vocabbnk_agegrpid_ltestapr" ON "vocabbnk" ("agegrpid", "ltestapr");
-- The question text as an import or a save compares it, to find a question
-- already in the bank without reading the bank: the blanks that
-- QString::trimmed() takes off gone, ASCII letters in one case, the long s
-- and the Kelvin sign as the s and k they fold to. The program gives a
-- database made before it the same index (ownquestions::foldedquestionsql(),
-- which must stay this very expression).
CREATE INDEX "vocabbnk_foldedtext" ON "vocabbnk" (lower(replace(replace(trim("vocabulary", char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288)), char(383), 's'), char(8490), 'k')));

-- The keyword index: every three-character sequence of the five texts that
-- the keyword search compares (the question and its four options), without
-- regard to case. It holds no copy of the texts (content=) and no positions
-- (detail=none), so it answers "which questions contain all of these
-- trigrams"; the search then checks each such question against the exact
-- rule, which keeps the index a filter and never the judge.
--
-- How it is kept in step with vocabbnk, in this one place: the three
-- triggers below. Every insert adds the question's texts, every delete
-- removes them, and an update of vocabid or of one of the five texts removes
-- the old texts and adds the new ones. Changes of any other field (the used
-- mark above all) leave the index alone. Code that writes questions, at
-- build time or at run time, needs to do nothing else; a bank loaded with
-- the triggers absent is brought in step with
-- INSERT INTO vocabsearch(vocabsearch) VALUES('rebuild').
CREATE VIRTUAL TABLE "vocabsearch" USING fts5(
  "vocabulary", "optiona", "optionb", "optionc", "optiond",
  content = 'vocabbnk', content_rowid = 'vocabid',
  tokenize = 'trigram', detail = none, columnsize = 0
);

CREATE TRIGGER "vocabsearch_insert" AFTER INSERT ON "vocabbnk" BEGIN
  INSERT INTO "vocabsearch" (rowid, "vocabulary", "optiona", "optionb", "optionc", "optiond")
  VALUES (new."vocabid", new."vocabulary", new."optiona", new."optionb", new."optionc",
          new."optiond");
END;

CREATE TRIGGER "vocabsearch_delete" AFTER DELETE ON "vocabbnk" BEGIN
  INSERT INTO "vocabsearch" ("vocabsearch", rowid, "vocabulary", "optiona", "optionb",
                             "optionc", "optiond")
  VALUES ('delete', old."vocabid", old."vocabulary", old."optiona", old."optionb",
          old."optionc", old."optiond");
END;

CREATE TRIGGER "vocabsearch_update"
AFTER UPDATE OF "vocabid", "vocabulary", "optiona", "optionb", "optionc", "optiond"
ON "vocabbnk" BEGIN
  INSERT INTO "vocabsearch" ("vocabsearch", rowid, "vocabulary", "optiona", "optionb",
                             "optionc", "optiond")
  VALUES ('delete', old."vocabid", old."vocabulary", old."optiona", old."optionb",
          old."optionc", old."optiond");
  INSERT INTO "vocabsearch" (rowid, "vocabulary", "optiona", "optionb", "optionc", "optiond")
  VALUES (new."vocabid", new."vocabulary", new."optiona", new."optionb", new."optionc",
          new."optiond");
END;

CREATE TABLE "vocabtyp" (
  "vocabtypid" INTEGER NOT NULL PRIMARY KEY,
  "vocabdesc"  TEXT NOT NULL DEFAULT ''
);
CREATE INDEX "vocabtyp_vocabdesc" ON "vocabtyp" ("vocabdesc");

CREATE TABLE "vocabusgex" (
  "vocabid"    INTEGER NOT NULL DEFAULT 0,
  "usageexmpl" TEXT NOT NULL DEFAULT ''
);
CREATE INDEX "vocabusgex_vocabid" ON "vocabusgex" ("vocabid");

CREATE TABLE "vocfindlst" (
  "vocabid"  INTEGER NOT NULL DEFAULT 0,
  "listname" TEXT NOT NULL DEFAULT ''
);

CREATE TABLE "snapcrd" (
  "attachment" INTEGER NOT NULL DEFAULT 0,
  "snapans"    INTEGER NOT NULL DEFAULT 0
);

-- The record of progress: one row per finished quiz, kept when the program
-- quits (unlike the quiz tables). Start-up creates it in a database made
-- before it existed, from the same definition in the results code.
CREATE TABLE "pastresult" (
  "resultid"   INTEGER NOT NULL PRIMARY KEY,
  "username"   TEXT NOT NULL DEFAULT '',
  "finishedat" TEXT NOT NULL DEFAULT '',
  "qid"        INTEGER NOT NULL DEFAULT 0,
  "quizdate"   TEXT NOT NULL DEFAULT '',
  "years"      TEXT NOT NULL DEFAULT '',
  "keywords"   TEXT NOT NULL DEFAULT '',
  "marks"      REAL NOT NULL DEFAULT 0,
  "possible"   REAL NOT NULL DEFAULT 0,
  "rightans"   INTEGER NOT NULL DEFAULT 0,
  "asked"      INTEGER NOT NULL DEFAULT 0,
  "hints"      INTEGER NOT NULL DEFAULT 0,
  -- 0 an ordinary quiz, 1 a retake of questions just shown, 2 practice
  "kind"       INTEGER NOT NULL DEFAULT 0
);

-- The answer history: every question of every quiz in the record of
-- progress, as it was asked and answered, kept when the program quits. A
-- quiz is its number and date, as in the record. Start-up creates it in a
-- database made before it existed, from the same definition in the code.
CREATE TABLE "pastanswer" (
  "qid"          INTEGER NOT NULL DEFAULT 0,
  "quizdate"     TEXT NOT NULL DEFAULT '',
  "username"     TEXT NOT NULL DEFAULT '',
  "seq"          INTEGER NOT NULL DEFAULT 0,
  "vocabid"      INTEGER NOT NULL DEFAULT 0,
  "vocabulary"   TEXT NOT NULL DEFAULT '',
  "optiona"      TEXT NOT NULL DEFAULT '',
  "optionb"      TEXT NOT NULL DEFAULT '',
  "optionc"      TEXT NOT NULL DEFAULT '',
  "optiond"      TEXT NOT NULL DEFAULT '',
  "dealt"        TEXT NOT NULL DEFAULT 'ABCD',
  "rightopt"     TEXT NOT NULL DEFAULT '',
  "givenopt"     TEXT NOT NULL DEFAULT '',
  "isright"      INTEGER NOT NULL DEFAULT 0,
  "attempted"    INTEGER NOT NULL DEFAULT 0,
  "hint"         INTEGER NOT NULL DEFAULT 0,
  "marks"        REAL NOT NULL DEFAULT 0,
  "possible"     REAL NOT NULL DEFAULT 0,
  "timedout"     INTEGER NOT NULL DEFAULT 0,
  "year"         TEXT NOT NULL DEFAULT '',
  "shortmeaning" TEXT NOT NULL DEFAULT '',
  "meaning"      TEXT NOT NULL DEFAULT '',
  PRIMARY KEY ("qid", "quizdate", "seq")
);
CREATE INDEX "pastanswer_vocabid" ON "pastanswer" ("vocabid");

-- Every name that has signed in on this computer (userinfo keeps only the
-- last). Start-up creates it in a database made before it existed.
CREATE TABLE "signins" (
  "cloginid" TEXT NOT NULL PRIMARY KEY,
  "firstat"  TEXT NOT NULL DEFAULT '',
  "lastat"   TEXT NOT NULL DEFAULT ''
);
