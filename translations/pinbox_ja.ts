<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
<context>
    <name>FindDialog</name>
    <message>
        <source>&amp;Up</source>
        <translation>上へ(&amp;U)</translation>
    </message>
    <message>
        <source>&amp;Down</source>
        <translation>下へ(&amp;D)</translation>
    </message>
    <message>
        <source>&amp;Find Next</source>
        <translation>次を検索(&amp;F)</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>検索</translation>
    </message>
    <message>
        <source>Fi&amp;nd what:</source>
        <translation>検索する文字列(&amp;N):</translation>
    </message>
    <message>
        <source>Match &amp;case</source>
        <translation>大文字と小文字を区別する(&amp;C)</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>方向</translation>
    </message>
</context>
<context>
    <name>IoResult</name>
    <message>
        <source>cannot make a buffer</source>
        <translation>ﾊﾞｯﾌｧを作成できません</translation>
    </message>
    <message>
        <source>cannot read the buffer</source>
        <translation>ﾊﾞｯﾌｧを読み込めません</translation>
    </message>
    <message>
        <source>cannot open the file</source>
        <translation>ﾌｧｲﾙを開けません</translation>
    </message>
    <message>
        <source>cannot read the file</source>
        <translation>ﾌｧｲﾙを読み込めません</translation>
    </message>
    <message>
        <source>cannot write the file</source>
        <translation>ﾌｧｲﾙに書き込めません</translation>
    </message>
    <message>
        <source>cannot write the file in %1</source>
        <translation>ﾌｧｲﾙを%1で書き込めません</translation>
    </message>
    <message>
        <source>cannot create the file</source>
        <translation>ﾌｧｲﾙを作成できません</translation>
    </message>
    <message>
        <source>cannot keep a copy of the file while it is written</source>
        <translation>書き込み中のﾌｧｲﾙの控えを作成できません</translation>
    </message>
    <message>
        <source>you may not write to the file</source>
        <translation>ﾌｧｲﾙへの書き込みが許可されていません</translation>
    </message>
    <message>
        <source>cannot create a file in the folder</source>
        <translation>ﾌｫﾙﾀﾞにﾌｧｲﾙを作成できません</translation>
    </message>
    <message>
        <source>cannot set the file&apos;s permissions</source>
        <translation>ﾌｧｲﾙのｱｸｾｽ許可を設定できません</translation>
    </message>
    <message>
        <source>cannot write the file to disk</source>
        <translation>ﾌｧｲﾙをﾃﾞｨｽｸに書き込めません</translation>
    </message>
    <message>
        <source>cannot replace the file</source>
        <translation>ﾌｧｲﾙを置き換えられません</translation>
    </message>
    <message>
        <source>it is a folder, not a regular file</source>
        <translation>通常のﾌｧｲﾙではなくﾌｫﾙﾀﾞです</translation>
    </message>
    <message>
        <source>it is a named pipe, not a regular file</source>
        <translation>通常のﾌｧｲﾙではなく名前付きﾊﾟｲﾌﾟです</translation>
    </message>
    <message>
        <source>it is a device, not a regular file</source>
        <translation>通常のﾌｧｲﾙではなくﾃﾞﾊﾞｲｽです</translation>
    </message>
    <message>
        <source>it is a socket, not a regular file</source>
        <translation>通常のﾌｧｲﾙではなくｿｹｯﾄです</translation>
    </message>
    <message>
        <source>it is a special file, not a regular file</source>
        <translation>通常のﾌｧｲﾙではなく特殊ﾌｧｲﾙです</translation>
    </message>
    <message>
        <source>the file is not a bookmark file</source>
        <translation>ﾌﾞｯｸﾏｰｸﾌｧｲﾙではありません</translation>
    </message>
    <message>
        <source>the file cannot be read as %1</source>
        <translation>ﾌｧｲﾙを%1として読み込めません</translation>
    </message>
    <message>
        <source>it holds bytes that are not text in that encoding</source>
        <translation>そのｴﾝｺｰﾃﾞｨﾝｸﾞの文字ではないﾊﾞｲﾄが含まれています</translation>
    </message>
    <message>
        <source>not enough memory to read the file</source>
        <translation>ﾌｧｲﾙを読み込むためのﾒﾓﾘが足りません</translation>
    </message>
    <message>
        <source>the file changed while it was read</source>
        <translation>読み込み中にﾌｧｲﾙが変更されました</translation>
    </message>
    <message>
        <source>cannot keep a backup of the file</source>
        <translation>ﾌｧｲﾙのﾊﾞｯｸｱｯﾌﾟを作成できません</translation>
    </message>
    <message>
        <source>cannot save the file</source>
        <translation>ﾌｧｲﾙを保存できません</translation>
    </message>
    <message>
        <source>it is being saved elsewhere</source>
        <translation>別の場所で保存中です</translation>
    </message>
    <message>
        <source>the file was changed by another program: reload it, or save over it</source>
        <translation>ﾌｧｲﾙは別のﾌﾟﾛｸﾞﾗﾑによって変更されました: 読み込み直すか、上書き保存してください</translation>
    </message>
    <message>
        <source>an earlier save of the file was cut short; its old content is kept in %1</source>
        <translation>前回のﾌｧｲﾙの保存は途中で中断されました。以前の内容は %1 に残っています</translation>
    </message>
    <message>
        <source>cannot write the file; its old content is kept in %1</source>
        <translation>ﾌｧｲﾙに書き込めません。以前の内容は %1 に残っています</translation>
    </message>
    <message>
        <source>cannot write the folder to disk</source>
        <translation>ﾌｫﾙﾀﾞをﾃﾞｨｽｸに書き込めません</translation>
    </message>
    <message>
        <source>it is reached through another user&apos;s link in a shared folder</source>
        <translation>共有ﾌｫﾙﾀﾞにある別のﾕｰｻﾞｰのﾘﾝｸを経由しています</translation>
    </message>
    <message>
        <source>cannot restore the file</source>
        <translation>ﾌｧｲﾙを元に戻せません</translation>
    </message>
    <message>
        <source>no save of it was interrupted</source>
        <translation>中断された保存はありません</translation>
    </message>
    <message>
        <source>cannot remove the journal of the file</source>
        <translation>ﾌｧｲﾙのｼﾞｬｰﾅﾙを削除できません</translation>
    </message>
    <message>
        <source>cannot keep a recovery copy</source>
        <translation>回復用のｺﾋﾟｰを作成できません</translation>
    </message>
    <message>
        <source>cannot remove the recovery copy</source>
        <translation>回復用のｺﾋﾟｰを削除できません</translation>
    </message>
    <message>
        <source>the file was saved, but no backup could be kept</source>
        <translation>ﾌｧｲﾙは保存されましたが、ﾊﾞｯｸｱｯﾌﾟは作成できませんでした</translation>
    </message>
    <message>
        <source>the file was saved, but its backup may not be on disk yet</source>
        <translation>ﾌｧｲﾙは保存されましたが、ﾊﾞｯｸｱｯﾌﾟはまだﾃﾞｨｽｸに書き込まれていない可能性があります</translation>
    </message>
    <message>
        <source>the file was saved, but a copy of its old content is left</source>
        <translation>ﾌｧｲﾙは保存されましたが、以前の内容のｺﾋﾟｰが残っています</translation>
    </message>
</context>
<context>
    <name>Prompts</name>
    <message>
        <source>Save changes to %1?</source>
        <translation>%1 への変更を保存しますか?</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>質問</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Answers</source>
        <translation>応答</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>情報</translation>
    </message>
</context>
<context>
    <name>addresses</name>
    <message>
        <source>This address is not a web or FTP address. Opening it may open a local file or run a program:

%1

Open it?</source>
        <translation>このｱﾄﾞﾚｽはWebやFTPのｱﾄﾞﾚｽではありません。開くとﾛｰｶﾙのﾌｧｲﾙが開いたり、ﾌﾟﾛｸﾞﾗﾑが実行されたりすることがあります:

%1

開きますか?</translation>
    </message>
</context>
<context>
    <name>browserStores</name>
    <message>
        <source>Open &amp;Browser Bookmarks</source>
        <translation>ﾌﾞﾗｳｻﾞのﾌﾞｯｸﾏｰｸを開く(&amp;B)</translation>
    </message>
    <message>
        <source>Choose &amp;File...</source>
        <translation>ﾌｧｲﾙを指定(&amp;F)...</translation>
    </message>
    <message>
        <source>&amp;Write Back to Browser</source>
        <translation>ﾌﾞﾗｳｻﾞに書き戻す(&amp;W)</translation>
    </message>
    <message>
        <source>Save for Firefox Res&amp;tore...</source>
        <translation>Firefox の復元用に保存(&amp;T)...</translation>
    </message>
    <message>
        <source>&amp;Export</source>
        <translation>ｴｸｽﾎﾟｰﾄ(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;XBEL...</source>
        <translation>&amp;XBEL...</translation>
    </message>
    <message>
        <source>&amp;CSV...</source>
        <translation>&amp;CSV...</translation>
    </message>
    <message>
        <source>&amp;Markdown...</source>
        <translation>&amp;Markdown...</translation>
    </message>
    <message>
        <source>&amp;JSON...</source>
        <translation>&amp;JSON...</translation>
    </message>
    <message>
        <source>%1 files (*%2)</source>
        <translation>%1ﾌｧｲﾙ (*%2)</translation>
    </message>
    <message>
        <source>XBEL files (*.xbel *.xml)</source>
        <translation>XBELﾌｧｲﾙ (*.xbel *.xml)</translation>
    </message>
    <message>
        <source>Browser bookmarks (places.sqlite Bookmarks);;All files (*)</source>
        <translation>ブラウザのブックマーク (places.sqlite Bookmarks);;すべてのﾌｧｲﾙ (*)</translation>
    </message>
    <message>
        <source>Firefox bookmark backups (*.json)</source>
        <translation>Firefox のブックマークのバックアップ (*.json)</translation>
    </message>
    <message>
        <source>Reading the bookmarks of %1...</source>
        <translation>%1 のブックマークを読み込んでいます...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Write the bookmarks into which browser profile?</source>
        <translation>どのブラウザのプロファイルにブックマークを書き込みますか?</translation>
    </message>
    <message>
        <source>No profile of Chromium or a browser of its family was found to write the bookmarks into.</source>
        <translation>ブックマークを書き込める Chromium 系ブラウザのプロファイルが見つかりません。</translation>
    </message>
    <message>
        <source>Replace the bookmarks of %1 with this document&apos;s?
Its present Bookmarks file is kept as %2.</source>
        <translation>%1 のブックマークをこの文書のもので置き換えますか?
今の Bookmarks ﾌｧｲﾙは %2 として残します。</translation>
    </message>
    <message>
        <source>%1 is running with this profile. Close the browser first, then write the bookmarks back. Nothing was written.</source>
        <translation>%1 はこのプロファイルで起動中です。先にブラウザを終了してから書き戻してください。何も書き込んでいません。</translation>
    </message>
    <message>
        <source>The bookmarks of %1 changed since they were read: the browser has run meanwhile. Replace them all the same?</source>
        <translation>%1 のブックマークは読み込んだ後に変更されています (その間にブラウザが動きました)。それでも置き換えますか?</translation>
    </message>
    <message>
        <source>The bookmarks were written back to %1.</source>
        <translation>%1 にブックマークを書き戻しました。</translation>
    </message>
    <message>
        <source>%n separator(s) were left out: Chromium&apos;s bookmarks have none.</source>
        <translation>%n 個の区切り線は書き出していません (Chromium のブックマークには区切り線がありません)。</translation>
    </message>
    <message>
        <source>The synced (account) bookmarks were left to the browser, which keeps them with the account.</source>
        <translation>同期された (アカウントの) ブックマークはブラウザに任せ、書き換えていません。</translation>
    </message>
    <message>
        <source>Saved for Firefox to restore. To replace Firefox&apos;s bookmarks with it:
1. In Firefox, open Bookmarks &gt; Manage Bookmarks (the Library).
2. Choose Import and Backup &gt; Restore &gt; Choose File...
3. Pick %1 and confirm: it replaces every bookmark.</source>
        <translation>Firefox の復元用に保存しました。Firefox のブックマークをこれで置き換えるには:
1. Firefox で「ブックマーク」&gt;「ブックマークを管理」(ライブラリー) を開きます。
2. 「インポートとバックアップ」&gt;「復元」&gt;「ファイルを選択...」を選びます。
3. %1 を選んで確認します: すべてのブックマークが置き換わります。</translation>
    </message>
    <message>
        <source>The file&apos;s checksum does not match its bookmarks: it was changed by another program. Everything in it was read.</source>
        <translation>ファイルのチェックサムがブックマークと合いません (他のプログラムが変更しました)。内容はすべて読み込みました。</translation>
    </message>
    <message>
        <source>it is not a Firefox bookmarks database</source>
        <translation>Firefox のブックマークのデータベースではありません</translation>
    </message>
    <message>
        <source>the database is damaged or only partly written</source>
        <translation>データベースが壊れているか、書きかけです</translation>
    </message>
    <message>
        <source>it is not a Chromium bookmarks file</source>
        <translation>Chromium のﾌﾞｯｸﾏｰｸﾌｧｲﾙではありません</translation>
    </message>
    <message>
        <source>the folder holds no browser bookmarks</source>
        <translation>フォルダにブラウザのブックマークがありません</translation>
    </message>
    <message>
        <source>the browser kept changing it while it was read</source>
        <translation>読み込む間ブラウザが変更し続けました</translation>
    </message>
    <message>
        <source>reading was cancelled</source>
        <translation>読み込みを取り消しました</translation>
    </message>
    <message>
        <source>it is not a browser&apos;s bookmarks</source>
        <translation>ブラウザのブックマークではありません</translation>
    </message>
    <message>
        <source>&amp;No browser profiles found</source>
        <translation>ﾌﾞﾗｳｻﾞのﾌﾟﾛﾌｧｲﾙが見つかりません(&amp;N)</translation>
    </message>
</context>
<context>
    <name>duplicates</name>
    <message>
        <source>Keep One</source>
        <translation>1 つを残して削除</translation>
    </message>
    <message>
        <source>Merge</source>
        <translation>統合</translation>
    </message>
    <message>
        <source>Not a Duplicate</source>
        <translation>重複ではない</translation>
    </message>
    <message>
        <source>Merge File</source>
        <translation>ﾌｧｲﾙを統合</translation>
    </message>
    <message>
        <source>Duplicates</source>
        <translation>重複</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>ﾀｲﾄﾙ</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>ﾌｫﾙﾀﾞ</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>ｱﾄﾞﾚｽ</translation>
    </message>
    <message>
        <source>Date Added</source>
        <translation>追加日</translation>
    </message>
    <message>
        <source>%1 bookmarks</source>
        <translation>%1 個のﾌﾞｯｸﾏｰｸ</translation>
    </message>
    <message>
        <source>%1 groups of duplicates, %2 bookmarks</source>
        <translation>重複 %1 ｸﾞﾙｰﾌﾟ、ﾌﾞｯｸﾏｰｸ %2 個</translation>
    </message>
    <message>
        <source>No duplicates.</source>
        <translation>重複はありません。</translation>
    </message>
    <message>
        <source>Under a new folder named after the file</source>
        <translation>ﾌｧｲﾙ名の新しいﾌｫﾙﾀﾞの下へ</translation>
    </message>
    <message>
        <source>Into the folders of the same path</source>
        <translation>同じﾊﾟｽのﾌｫﾙﾀﾞへ</translation>
    </message>
    <message>
        <source>Leave out bookmarks whose address is already here</source>
        <translation>既にあるｱﾄﾞﾚｽのﾌﾞｯｸﾏｰｸは入れない</translation>
    </message>
    <message>
        <source>Merge them into the bookmark already here</source>
        <translation>既にあるﾌﾞｯｸﾏｰｸに統合する</translation>
    </message>
    <message>
        <source>%1 bookmarks added, %2 left out, %3 merged; %4 folders added, %5 matched.</source>
        <translation>ﾌﾞｯｸﾏｰｸ %1 個を追加、%2 個を除外、%3 個を統合。ﾌｫﾙﾀﾞ %4 個を追加、%5 個が一致。</translation>
    </message>
    <message>
        <source>Find &amp;Duplicates</source>
        <translation>重複を探す(&amp;D)</translation>
    </message>
    <message>
        <source>&amp;Merge File...</source>
        <translation>ﾌｧｲﾙを統合(&amp;M)...</translation>
    </message>
    <message>
        <source>Compare &amp;Addresses</source>
        <translation>ｱﾄﾞﾚｽの比較(&amp;A)</translation>
    </message>
    <message>
        <source>The &amp;Oldest</source>
        <translation>最も古いもの(&amp;O)</translation>
    </message>
    <message>
        <source>The &amp;Newest</source>
        <translation>最も新しいもの(&amp;N)</translation>
    </message>
    <message>
        <source>The One in This Bookmark&apos;s &amp;Folder</source>
        <translation>このﾌﾞｯｸﾏｰｸのﾌｫﾙﾀﾞにあるもの(&amp;F)</translation>
    </message>
    <message>
        <source>Merge with This &amp;Title</source>
        <translation>このﾀｲﾄﾙで統合(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;All Groups</source>
        <translation>すべてのｸﾞﾙｰﾌﾟ(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Close Duplicates</source>
        <translation>重複の表示を閉じる(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;http and https as the Same</source>
        <translation>http と https を同じとみなす(&amp;H)</translation>
    </message>
    <message>
        <source>Ignore a Leading &amp;www.</source>
        <translation>先頭の www. を無視(&amp;W)</translation>
    </message>
    <message>
        <source>&amp;Query Parameters in Any Order</source>
        <translation>ｸｴﾘ ﾊﾟﾗﾒｰﾀの順序を無視(&amp;Q)</translation>
    </message>
    <message>
        <source>Ignore &amp;Tracking Parameters</source>
        <translation>ﾄﾗｯｷﾝｸﾞ ﾊﾟﾗﾒｰﾀを無視(&amp;T)</translation>
    </message>
    <message>
        <source>Ignore &amp;index.html, index.htm and index.php</source>
        <translation>index.html、index.htm、index.php を無視(&amp;I)</translation>
    </message>
    <message>
        <source>&amp;Keep One</source>
        <translation>1 つを残して削除(&amp;K)</translation>
    </message>
    <message>
        <source>&amp;Merge</source>
        <translation>統合(&amp;M)</translation>
    </message>
    <message>
        <source>N&amp;ot a Duplicate</source>
        <translation>重複ではない(&amp;O)</translation>
    </message>
    <message>
        <source>Duplicate &amp;Groups</source>
        <translation>重複(&amp;G)</translation>
    </message>
</context>
<context>
    <name>keys</name>
    <message>
        <source>Re&amp;name</source>
        <translation>名前の変更(&amp;M)</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>開く(&amp;O)</translation>
    </message>
    <message>
        <source>Move &amp;Up</source>
        <translation>上へ移動(&amp;U)</translation>
    </message>
    <message>
        <source>Move Do&amp;wn</source>
        <translation>下へ移動(&amp;W)</translation>
    </message>
    <message>
        <source>%1 bookmarks found</source>
        <translation>%1 件のﾌﾞｯｸﾏｰｸが見つかりました</translation>
    </message>
    <message>
        <source>1 bookmark found</source>
        <translation>1 件のﾌﾞｯｸﾏｰｸが見つかりました</translation>
    </message>
    <message>
        <source>No bookmarks found</source>
        <translation>ﾌﾞｯｸﾏｰｸは見つかりません</translation>
    </message>
    <message>
        <source>Found: %1</source>
        <translation>見つかりました: %1</translation>
    </message>
    <message>
        <source>Dark grey</source>
        <translation>濃い灰色</translation>
    </message>
    <message>
        <source>Light grey</source>
        <translation>薄い灰色</translation>
    </message>
    <message>
        <source>Dark red</source>
        <translation>濃い赤</translation>
    </message>
    <message>
        <source>Dark blue</source>
        <translation>濃い青</translation>
    </message>
    <message>
        <source>Light blue</source>
        <translation>薄い青</translation>
    </message>
    <message>
        <source>Sky blue</source>
        <translation>空色</translation>
    </message>
    <message>
        <source>Light green</source>
        <translation>薄い緑</translation>
    </message>
    <message>
        <source>Light yellow</source>
        <translation>薄い黄色</translation>
    </message>
    <message>
        <source>Gold</source>
        <translation>金色</translation>
    </message>
    <message>
        <source>Beige</source>
        <translation>ﾍﾞｰｼﾞｭ</translation>
    </message>
    <message>
        <source>Violet</source>
        <translation>すみれ色</translation>
    </message>
    <message>
        <source>Coral</source>
        <translation>珊瑚色</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>ｵﾌ</translation>
    </message>
</context>
<context>
    <name>links</name>
    <message>
        <source>Check Links</source>
        <translation>ﾘﾝｸを確認</translation>
    </message>
    <message>
        <source>Update Address</source>
        <translation>新しいｱﾄﾞﾚｽに更新</translation>
    </message>
    <message>
        <source>Link</source>
        <translation>ﾘﾝｸ</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>一時停止</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>再開</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>中止</translation>
    </message>
    <message>
        <source>Links: %1 done, %2 left</source>
        <translation>ﾘﾝｸ: %1 件確認済み、残り %2 件</translation>
    </message>
    <message>
        <source>Links: paused, %1 done, %2 left</source>
        <translation>ﾘﾝｸ: 一時停止中、%1 件確認済み、残り %2 件</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>moved</source>
        <translation>移動</translation>
    </message>
    <message>
        <source>elsewhere</source>
        <translation>一時的に別の場所</translation>
    </message>
    <message>
        <source>blocked</source>
        <translation>ﾛｸﾞｲﾝ/拒否</translation>
    </message>
    <message>
        <source>gone</source>
        <translation>なし</translation>
    </message>
    <message>
        <source>dead</source>
        <translation>無効</translation>
    </message>
    <message>
        <source>Lin&amp;ks</source>
        <translation>ﾘﾝｸ(&amp;K)</translation>
    </message>
    <message>
        <source>Check &amp;Links</source>
        <translation>ﾘﾝｸを確認(&amp;L)</translation>
    </message>
    <message>
        <source>Chec&amp;k Links with Subfolders</source>
        <translation>ﾘﾝｸを確認(ｻﾌﾞﾌｫﾙﾀﾞも)(&amp;K)</translation>
    </message>
    <message>
        <source>Also Those Checked Within the &amp;Day</source>
        <translation>1日以内に確認したﾘﾝｸも確認(&amp;D)</translation>
    </message>
    <message>
        <source>&amp;Pause or Resume</source>
        <translation>一時停止/再開(&amp;P)</translation>
    </message>
    <message>
        <source>S&amp;top</source>
        <translation>中止(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Only Link Problems</source>
        <translation>問題のあるﾘﾝｸだけ表示(&amp;O)</translation>
    </message>
    <message>
        <source>%1 skipped as not http or https, %2 checked within the last day</source>
        <translation>http/https 以外の %1 件と、この1日以内に確認した %2 件は除きました</translation>
    </message>
    <message>
        <source>Link check done: %1 checked, %2 with problems; %3</source>
        <translation>ﾘﾝｸの確認が終わりました: %1 件確認、問題 %2 件。%3</translation>
    </message>
    <message>
        <source>Link check stopped: %1 checked, %2 left; %3</source>
        <translation>ﾘﾝｸの確認を中止しました: %1 件確認、残り %2 件。%3</translation>
    </message>
    <message>
        <source>No links to check; %1</source>
        <translation>確認するﾘﾝｸがありません。%1</translation>
    </message>
    <message>
        <source>Update Addr&amp;ess</source>
        <translation>新しいｱﾄﾞﾚｽに更新(&amp;E)</translation>
    </message>
</context>
<context>
    <name>looks</name>
    <message>
        <source>Title</source>
        <translation>ﾀｲﾄﾙ</translation>
    </message>
    <message>
        <source>Separator</source>
        <translation>区切り線</translation>
    </message>
    <message>
        <source>T&amp;heme Colours for Bookmarks</source>
        <translation>ﾃｰﾏの色でﾌﾞｯｸﾏｰｸを表示(&amp;H)</translation>
    </message>
    <message>
        <source>Delete “%1”?</source>
        <translation>「%1」を削除しますか?</translation>
    </message>
    <message>
        <source>Delete the separator?</source>
        <translation>区切り線を削除しますか?</translation>
    </message>
    <message>
        <source>Delete %1 items?</source>
        <translation>選択した%1個の項目を削除しますか?</translation>
    </message>
</context>
<context>
    <name>safety</name>
    <message>
        <source>%1
the file was changed by another program: reload it, or save over it</source>
        <translation>%1
ﾌｧｲﾙは他のﾌﾟﾛｸﾞﾗﾑによって変更されました: 読み込み直すか、上書き保存してください</translation>
    </message>
    <message>
        <source>Reload it</source>
        <translation>読み込み直す</translation>
    </message>
    <message>
        <source>Save over it</source>
        <translation>上書き保存する</translation>
    </message>
    <message>
        <source>%1
An earlier save of this file was cut short. Its old content is kept in %2.</source>
        <translation>%1
このﾌｧｲﾙの前回の保存は途中で中断されました。元の内容は %2 に残っています。</translation>
    </message>
    <message>
        <source>Restore the old content</source>
        <translation>元の内容に戻す</translation>
    </message>
    <message>
        <source>Keep the file as it is</source>
        <translation>ﾌｧｲﾙをそのままにする</translation>
    </message>
    <message>
        <source>%1

Save without a backup?</source>
        <translation>%1

ﾊﾞｯｸｱｯﾌﾟなしで保存しますか?</translation>
    </message>
    <message>
        <source>Pinbox stopped before the changes to %1 were saved. A copy of them was kept at %2.</source>
        <translation>Pinbox は %1 への変更を保存する前に終了しました。変更の写しが %2 に残っています。</translation>
    </message>
    <message>
        <source>a document never saved</source>
        <translation>一度も保存されていない文書</translation>
    </message>
    <message>
        <source>Open the copy</source>
        <translation>写しを開く</translation>
    </message>
    <message>
        <source>Discard it</source>
        <translation>破棄する</translation>
    </message>
</context>
<context>
    <name>saving</name>
    <message>
        <source>%1

Save the file without keeping a backup of it?</source>
        <translation>%1

ﾊﾞｯｸｱｯﾌﾟを残さずにﾌｧｲﾙを保存しますか?</translation>
    </message>
    <message>
        <source>The file&apos;s header declares another encoding than %1, the one it is read and written in. So that browsers read it as Pinbox does, the saved file will declare %1.</source>
        <translation>ﾌｧｲﾙのﾍｯﾀﾞｰは、読み書きに使う %1 とは別のｴﾝｺｰﾃﾞｨﾝｸﾞを宣言しています。ﾌﾞﾗｳｻﾞがPinboxと同じように読めるよう、保存するﾌｧｲﾙには %1 を宣言します。</translation>
    </message>
</context>
<context>
    <name>strings</name>
    <message>
        <source>Address</source>
        <translation>ｱﾄﾞﾚｽ</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>ﾌｫﾙﾀﾞ</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>検索</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>無題</translation>
    </message>
    <message>
        <source>New Folder</source>
        <translation>新しいﾌｫﾙﾀﾞ</translation>
    </message>
    <message>
        <source>New Bookmark</source>
        <translation>新しいﾌﾞｯｸﾏｰｸ</translation>
    </message>
    <message>
        <source>Pinbox files (*.htm *.html);;All files (*)</source>
        <translation>Pinboxﾌｧｲﾙ(*.htm *.html);;すべてのﾌｧｲﾙ (*)</translation>
    </message>
    <message>
        <source>&amp;Update</source>
        <translation>更新(&amp;U)</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>ﾌｫﾙﾀﾞ</translation>
    </message>
    <message>
        <source>Bookmarks</source>
        <translation>ﾌﾞｯｸﾏｰｸ</translation>
    </message>
    <message>
        <source>Search bookmarks</source>
        <translation>ﾌﾞｯｸﾏｰｸの検索</translation>
    </message>
    <message>
        <source>Bookmark details</source>
        <translation>ﾌﾞｯｸﾏｰｸの詳細</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>ｺﾒﾝﾄ</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>更新</translation>
    </message>
    <message>
        <source>Updates the address and comment of the selected bookmark</source>
        <translation>選択したﾌﾞｯｸﾏｰｸのｱﾄﾞﾚｽとｺﾒﾝﾄを更新します</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>ﾀｲﾄﾙ</translation>
    </message>
    <message>
        <source>Panes</source>
        <translation>ﾍﾟｲﾝ</translation>
    </message>
    <message>
        <source>Border between folders and bookmarks</source>
        <translation>ﾌｫﾙﾀﾞとﾌﾞｯｸﾏｰｸの境界</translation>
    </message>
    <message>
        <source>Border between bookmarks and details</source>
        <translation>ﾌﾞｯｸﾏｰｸと詳細の境界</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>ﾌｧｲﾙ(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>新規作成(&amp;N)</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>開く(&amp;O)...</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>上書き保存(&amp;S)</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>名前を付けて保存(&amp;A)...</translation>
    </message>
    <message>
        <source>&amp;Reopen with Encoding</source>
        <translation>ｴﾝｺｰﾃﾞｨﾝｸﾞを指定して開き直す(&amp;R)</translation>
    </message>
    <message>
        <source>Open the &amp;Last File at Start</source>
        <translation>最後に開いたﾌｧｲﾙを自動的に開く(&amp;L)</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>終了(&amp;X)</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>編集(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>元に戻す(&amp;U)</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>やり直し(&amp;R)</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>切り取り(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>コピー(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>貼り付け(&amp;P)</translation>
    </message>
    <message>
        <source>&amp;Find...</source>
        <translation>検索(&amp;F)...</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>表示(&amp;V)</translation>
    </message>
    <message>
        <source>&amp;List</source>
        <translation>一覧(&amp;L)</translation>
    </message>
    <message>
        <source>&amp;Details</source>
        <translation>詳細(&amp;D)</translation>
    </message>
    <message>
        <source>&amp;Address Column</source>
        <translation>ｱﾄﾞﾚｽ列(&amp;U)</translation>
    </message>
    <message>
        <source>Always on &amp;Top</source>
        <translation>常に前面に表示(&amp;T)</translation>
    </message>
    <message>
        <source>Show &amp;Icons Next Time</source>
        <translation>次回にｱｲｺﾝを表示(&amp;I)</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>ﾍﾙﾌﾟ(&amp;H)</translation>
    </message>
    <message>
        <source>&amp;About Pinbox...</source>
        <translation>ﾊﾞｰｼﾞｮﾝ情報(&amp;A)...</translation>
    </message>
    <message>
        <source>Bookmark</source>
        <translation>ﾌﾞｯｸﾏｰｸ</translation>
    </message>
    <message>
        <source>&amp;Add the Browser&apos;s Current Page</source>
        <translation>ﾌﾞﾗｳｻﾞで表示中のﾌﾞｯｸﾏｰｸを挿入(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;New Subfolder</source>
        <translation>新しいｻﾌﾞﾌｫﾙﾀﾞ(&amp;N)</translation>
    </message>
    <message>
        <source>&amp;Find</source>
        <translation>検索(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>削除(&amp;D)</translation>
    </message>
    <message>
        <source>New &amp;Bookmark</source>
        <translation>新しいﾌﾞｯｸﾏｰｸ(&amp;B)</translation>
    </message>
    <message>
        <source>New &amp;Separator</source>
        <translation>新しい区切り線(&amp;S)</translation>
    </message>
    <message>
        <source>Te&amp;xt Color...</source>
        <translation>文字色設定(&amp;X)...</translation>
    </message>
    <message>
        <source>Background Colo&amp;r...</source>
        <translation>文字背景色設定(&amp;R)...</translation>
    </message>
    <message>
        <source>Cop&amp;y Address</source>
        <translation>ｱﾄﾞﾚｽをｺﾋﾟｰ(&amp;Y)</translation>
    </message>
    <message>
        <source>&amp;Sort</source>
        <translation>並べ替え(&amp;S)</translation>
    </message>
    <message>
        <source>By &amp;Name</source>
        <translation>名前順(&amp;N)</translation>
    </message>
    <message>
        <source>By &amp;Address</source>
        <translation>ｱﾄﾞﾚｽ順(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Include Subfolders</source>
        <translation>ｻﾌﾞﾌｫﾙﾀﾞも(&amp;I)</translation>
    </message>
    <message>
        <source>Show in &amp;Folder</source>
        <translation>ﾌｫﾙﾀﾞを表示(&amp;F)</translation>
    </message>
    <message>
        <source>New Separator</source>
        <translation>新しい区切り線</translation>
    </message>
    <message>
        <source>New Subfolder</source>
        <translation>新しいｻﾌﾞﾌｫﾙﾀﾞ</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Delete Folder</source>
        <translation>ﾌｫﾙﾀﾞの削除</translation>
    </message>
    <message>
        <source>Rename Folder</source>
        <translation>ﾌｫﾙﾀﾞ名の変更</translation>
    </message>
    <message>
        <source>Edit Title</source>
        <translation>ﾀｲﾄﾙの変更</translation>
    </message>
    <message>
        <source>Text Color</source>
        <translation>文字色の設定</translation>
    </message>
    <message>
        <source>Background Color</source>
        <translation>文字背景色の設定</translation>
    </message>
    <message>
        <source>Update Address and Comment</source>
        <translation>URLとｺﾒﾝﾄの更新</translation>
    </message>
    <message>
        <source>Move Bookmarks</source>
        <translation>ﾌﾞｯｸﾏｰｸの移動</translation>
    </message>
    <message>
        <source>Copy Bookmarks</source>
        <translation>ﾌﾞｯｸﾏｰｸのｺﾋﾟｰ</translation>
    </message>
    <message>
        <source>Move Folder</source>
        <translation>ﾌｫﾙﾀﾞの移動</translation>
    </message>
    <message>
        <source>Drop Files</source>
        <translation>ﾌｧｲﾙのﾄﾞﾛｯﾌﾟ</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>切り取り</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>貼り付け</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>並べ替え</translation>
    </message>
    <message>
        <source>Insert the Browser&apos;s Page</source>
        <translation>ﾌﾞﾗｳｻﾞのﾍﾟｰｼﾞの挿入</translation>
    </message>
    <message>
        <source>Delete the folder “%1” and everything in it?</source>
        <translation>ﾌｫﾙﾀﾞ「%1」とその中身をすべて削除しますか?</translation>
    </message>
    <message>
        <source>Delete the selected item?</source>
        <translation>選択した1個の項目を削除しますか?</translation>
    </message>
    <message>
        <source>Delete the %1 selected items?</source>
        <translation>選択した%1個の項目を削除しますか?</translation>
    </message>
    <message>
        <source>Not found</source>
        <translation>見つかりません</translation>
    </message>
    <message>
        <source>Folder name</source>
        <translation>ﾌｫﾙﾀﾞ名</translation>
    </message>
    <message>
        <source>Separator</source>
        <translation>区切り線</translation>
    </message>
    <message>
        <source>Text %1</source>
        <translation>文字色 %1</translation>
    </message>
    <message>
        <source>Background %1</source>
        <translation>背景色 %1</translation>
    </message>
    <message>
        <source>Has a comment</source>
        <translation>ｺﾒﾝﾄあり</translation>
    </message>
    <message>
        <source>, </source>
        <translation>、</translation>
    </message>
    <message>
        <source>Level %1, bookmarks: %2</source>
        <translation>ﾚﾍﾞﾙ %1、ﾌﾞｯｸﾏｰｸ %2 件</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>黒</translation>
    </message>
    <message>
        <source>White</source>
        <translation>白</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>赤</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>緑</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>青</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>黄</translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation>水色</translation>
    </message>
    <message>
        <source>Magenta</source>
        <translation>赤紫</translation>
    </message>
    <message>
        <source>Grey</source>
        <translation>灰色</translation>
    </message>
    <message>
        <source>Silver</source>
        <translation>銀色</translation>
    </message>
    <message>
        <source>Maroon</source>
        <translation>栗色</translation>
    </message>
    <message>
        <source>Dark green</source>
        <translation>深緑</translation>
    </message>
    <message>
        <source>Navy</source>
        <translation>紺</translation>
    </message>
    <message>
        <source>Olive</source>
        <translation>ｵﾘｰﾌﾞ</translation>
    </message>
    <message>
        <source>Purple</source>
        <translation>紫</translation>
    </message>
    <message>
        <source>Teal</source>
        <translation>青緑</translation>
    </message>
    <message>
        <source>Orange</source>
        <translation>橙</translation>
    </message>
    <message>
        <source>Pink</source>
        <translation>ﾋﾟﾝｸ</translation>
    </message>
    <message>
        <source>Brown</source>
        <translation>茶色</translation>
    </message>
    <message>
        <source>Menu bar</source>
        <translation>ﾒﾆｭｰ ﾊﾞｰ</translation>
    </message>
    <message>
        <source>&amp;Move the Pane Borders</source>
        <translation>ﾍﾟｲﾝの境界を移動(&amp;M)</translation>
    </message>
    <message>
        <source>Clear search</source>
        <translation>検索をｸﾘｱ</translation>
    </message>
    <message>
        <source>Recent &amp;Files</source>
        <translation>最近使ったﾌｧｲﾙ(&amp;F)</translation>
    </message>
</context>
</TS>
