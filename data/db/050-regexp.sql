-- Favourite regular expressions of the builder window "正则构造与分析": the pattern and
-- what it is for. Empty as shipped; the builder is its only reader and writer.
create table RegExp (
  RegExp text,
  Description text
);
