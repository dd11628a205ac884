-- The database as it is delivered with the program: the two registries and one
-- sample file of each kind, so that a new pupil can start a drill at once.
-- A plain file with a rollback journal: it can be read from a write-protected
-- folder and leaves no side files behind.
PRAGMA journal_mode = DELETE;

CREATE TABLE "TabName" ("TabName" Text(64));
CREATE TABLE "TabName2" ("TabName" Text(64));

CREATE TABLE "Beispiel_Lektion1" ([F-Vok] Text(100), [D-Vok] Text(100));
INSERT INTO "Beispiel_Lektion1" VALUES
  ('bonjour', 'guten Tag'),
  ('au revoir', 'auf Wiedersehen'),
  ('merci', 'danke'),
  ('s''il te plaît', 'bitte'),
  ('l''école', 'die Schule'),
  ('le professeur', 'der Lehrer'),
  ('l''élève', 'der Schüler'),
  ('le livre', 'das Buch'),
  ('le cahier', 'das Heft'),
  ('la fenêtre', 'das Fenster'),
  ('la forêt', 'der Wald'),
  ('le garçon', 'der Junge'),
  ('la fille', 'das Mädchen'),
  ('le frère', 'der Bruder'),
  ('la sœur', 'die Schwester'),
  ('Noël', 'Weihnachten'),
  ('où', 'wo'),
  ('déjà', 'schon'),
  ('très', 'sehr'),
  ('le français', 'Französisch'),
  ('l''allemand', 'Deutsch'),
  ('la bibliothèque', 'die Bibliothek');
INSERT INTO "TabName" VALUES ('Beispiel_Lektion1');

-- The forms stand without their subject pronouns, as the help tells the pupil to
-- type them and as the conjugation help writes them.
CREATE TABLE "Beispiel_Verben" ([Infinitiv] Text(50), [Uebers] Text(50), [Je] Text(50), [Tu] Text(50),
  [Il/Elle] Text(50), [Nous] Text(50), [Vous] Text(50), [Ils/Elles] Text(50));
INSERT INTO "Beispiel_Verben" VALUES
  ('être', 'sein', 'suis', 'es', 'est', 'sommes', 'êtes', 'sont'),
  ('avoir', 'haben', 'ai', 'as', 'a', 'avons', 'avez', 'ont'),
  ('aller', 'gehen', 'vais', 'vas', 'va', 'allons', 'allez', 'vont'),
  ('faire', 'machen', 'fais', 'fais', 'fait', 'faisons', 'faites', 'font'),
  ('parler', 'sprechen', 'parle', 'parles', 'parle', 'parlons', 'parlez', 'parlent'),
  ('finir', 'beenden', 'finis', 'finis', 'finit', 'finissons', 'finissez', 'finissent'),
  ('prendre', 'nehmen', 'prends', 'prends', 'prend', 'prenons', 'prenez', 'prennent'),
  ('venir', 'kommen', 'viens', 'viens', 'vient', 'venons', 'venez', 'viennent'),
  ('manger', 'essen', 'mange', 'manges', 'mange', 'mangeons', 'mangez', 'mangent'),
  ('commencer', 'anfangen', 'commence', 'commences', 'commence', 'commençons', 'commencez', 'commencent');
INSERT INTO "TabName2" VALUES ('Beispiel_Verben');
