package com.corvane.tovik.notice;

import java.util.Vector;

/** A notice of the platform. */
public class NoticeInfo {
    public String mNoticeId = "";
    public String mOpenId = "";
    public String mNoticeUrl = "";
    public String mNoticeScene = "";
    public String mNoticeStartTime = "";
    public String mNoticeEndTime = "";
    public String mNoticeTitle = "";
    public String mNoticeContent = "";
    public String mNoticeOrder = "";
    public String mNoticeContentWebUrl = "";
    public eNoticeType mNoticeType = eNoticeType.Alert;
    public eNoticeContentType mNoticeContentType = eNoticeContentType.Text;
    public Vector<NoticePic> mNoticePics = new Vector<>();
}
