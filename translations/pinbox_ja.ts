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
        <source>Recent &amp;Files</source>
        <translation>最近使ったﾌｧｲﾙ(&amp;F)</translation>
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
</context>
</TS>
