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

CREATE TABLE "Beispiel_Verben" ([Infinitiv] Text(50), [Uebers] Text(50), [Je] Text(50), [Tu] Text(50),
  [Il/Elle] Text(50), [Nous] Text(50), [Vous] Text(50), [Ils/Elles] Text(50));
INSERT INTO "Beispiel_Verben" VALUES
  ('être', 'sein', 'je suis', 'tu es', 'il est', 'nous sommes', 'vous êtes', 'ils sont'),
  ('avoir', 'haben', 'j''ai', 'tu as', 'il a', 'nous avons', 'vous avez', 'ils ont'),
  ('aller', 'gehen', 'je vais', 'tu vas', 'il va', 'nous allons', 'vous allez', 'ils vont'),
  ('faire', 'machen', 'je fais', 'tu fais', 'il fait', 'nous faisons', 'vous faites', 'ils font'),
  ('parler', 'sprechen', 'je parle', 'tu parles', 'il parle', 'nous parlons', 'vous parlez', 'ils parlent'),
  ('finir', 'beenden', 'je finis', 'tu finis', 'il finit', 'nous finissons', 'vous finissez', 'ils finissent'),
  ('prendre', 'nehmen', 'je prends', 'tu prends', 'il prend', 'nous prenons', 'vous prenez', 'ils prennent'),
  ('venir', 'kommen', 'je viens', 'tu viens', 'il vient', 'nous venons', 'vous venez', 'ils viennent'),
  ('manger', 'essen', 'je mange', 'tu manges', 'il mange', 'nous mangeons', 'vous mangez', 'ils mangent'),
  ('commencer', 'anfangen', 'je commence', 'tu commences', 'il commence', 'nous commençons', 'vous commencez', 'ils commencent');
INSERT INTO "TabName2" VALUES ('Beispiel_Verben');
