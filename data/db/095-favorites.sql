-- Favourite web sites by category. The program changes rows only. Icon holds the bytes
-- of a picture file (the program writes JPEG thumbnails; readers take any format Qt reads).
create table Favorites (
  Class text collate nocase,
  Url text,
  DesCription text,
  Icon blob,
  Frequency integer
);
create index FavoritesByClass on Favorites (Class);
create index FavoritesByUrl on Favorites (Url);

-- The categories. "其它" is shipped so that sites moved there when their category is
-- deleted stay reachable from the browse view; its picture is a plain grey square.
create table FavoritesClass (
  Class text collate nocase,
  DesCription text,
  Icon blob
);
insert into FavoritesClass (Class, DesCription, Icon) values ('其它', '其它网址', X'89504e470d0a1a0a0000000d494844520000001e0000001e0802000000b45239f5000000254944415478da63b84033c0306af4a8d1a3468f1a3d6af4a8d1a3468f1a3d6af4a8d1e40300dce792398023007d0000000049454e44ae426082');
