#pragma once
// The platform SDK's result records, as the observer exports build them from the SDK's Java
// objects (field names are the Java fields'), and the observers that receive them.
#include <cstdint>
#include <string>
#include <vector>

// Platform enum values that the game passes.
enum _ePlatform { ePlatform_None = 0, ePlatform_Sarvo = 1, ePlatform_Pim = 2 };
// Share scenes of the second messenger (0 session, 1 timeline) and of the first (1 zone, 2 friend).
enum _eSarvoScene { SarvoScene_Session = 0, SarvoScene_Timeline = 1 };
enum _ePimScene { PimScene_Zone = 1, PimScene_Friend = 2 };
enum _eADType { eADType_Pause = 1, eADType_Exit = 2 };
// API names of the first messenger; their meaning is the SDK's.
enum _ApiName { eApiName_WGSendToPimWithPhoto = 0, eApiName_WGJoinPimGroup = 1 };

struct TokenRet {
    int type = 0;
    std::string value;
    int64_t expiration = 0;
};

struct loginRet_ {
    int flag = 0;
    std::string desc;
    int platform = 0;
    std::string open_id;
    std::vector<TokenRet> token;
    std::string user_id;
    std::string pf;
    std::string pf_key;
};

struct KVPair {
    std::string key;
    std::string value;
};

struct WakeupRet {
    int flag = 0;
    int platform = 0;
    std::string media_tag_name;
    std::string open_id;
    std::string desc;
    std::string lang;
    std::string country;
    std::string messageExt;
    std::vector<KVPair> extInfo;
};

struct ShareRet {
    int platform = 0;
    int flag = 0;
    std::string desc;
    std::string extInfo;
};

struct PersonInfo {
    std::string nickName;
    std::string openId;
    std::string gender;
    std::string pictureSmall;
    std::string pictureMiddle;
    std::string pictureLarge;
    std::string province;
    std::string city;
    bool isFriend = false;
    int distance = 0;
    std::string lang;
    std::string country;
    std::string gpsCity;
};

struct RelationRet {
    int flag = 0;
    std::string desc;
    std::vector<PersonInfo> persons;
};

struct LocationRet {
    int flag = 0;
    std::string desc;
    double longitude = 0;
    double latitude = 0;
};

struct CardRet {
    int platform = 0;
    int flag = 0;
    std::string desc;
    std::string open_id;
    std::string sv_card_list;
    std::vector<KVPair> extInfo;
};

// The relation record of the host's own messenger login; nothing fills it.
struct TovikRelationRet {
    int flag = 0;
    std::string desc;
    std::vector<PersonInfo> persons;
};

// Advertisement and group results (their observers are never registered here).
struct ADRet {
    std::string viewTag;
    int scene = 0;
};

struct PimGroupInfo {
    std::string groupName;
    std::string fingerMemo;
    std::string memberNum;
    std::string maxNum;
    std::string ownerOpenid;
    std::string unionid;
    std::string zoneid;
    std::string adminOpenids;
    std::string groupOpenid;
    std::string groupKey;
};

struct GroupRet {
    int flag = 0;
    int errorCode = 0;
    std::string desc;
    PimGroupInfo mPimGroupInfo;
};

// One notice of XoGetNoticeData.
struct PicInfo {
    int screenDir = 0;
    std::string picPath;
    std::string hashValue;
};

struct NoticeInfo {
    std::string msg_id;
    std::string open_id;
    std::string msg_url;
    int msg_type = 0;
    std::string msg_scene;
    std::string start_time;
    std::string end_time;
    int content_type = 0;
    std::string msg_title;
    std::string msg_content;
    std::vector<PicInfo> picArray;
    std::string msg_order;
    std::string content_url;
};

class XoPlatformObserver {
  public:
    virtual void OnLoginNotify(loginRet_& loginRet) = 0;
    virtual void OnShareNotify(ShareRet& shareRet) = 0;
    virtual void OnWakeupNotify(WakeupRet& wakeupRet) = 0;
    virtual void OnAddSVCardNotify(CardRet& cardRet) = 0;
    virtual void OnRelationNotify(RelationRet& relationRet) = 0;
    // Persons near the player.
    virtual void OnLocationNotify(RelationRet& relationRet) = 0;
    virtual void OnLocationGotNotify(LocationRet& locationRet) = 0;
    virtual void OnFeedbackNotify(int flag, std::string desc) = 0;
    // Extra text for the SDK's crash report.
    virtual std::string OnCrashExtMessageNotify() = 0;
    virtual ~XoPlatformObserver() = default;
};

class XoADObserver {
  public:
    virtual void OnADNotify(ADRet& adRet) = 0;
    virtual void OnADBackPressedNotify(ADRet& adRet) = 0;
    virtual ~XoADObserver() = default;
};

class XoGroupObserver {
  public:
    virtual void OnQueryGroupInfoNotify(GroupRet& groupRet) = 0;
    virtual void OnBindGroupNotify(GroupRet& groupRet) = 0;
    virtual void OnUnbindGroupNotify(GroupRet& groupRet) = 0;
    virtual ~XoGroupObserver() = default;
};

class XoSaveUpdateObserver {
  public:
    virtual void OnCheckNeedUpdateInfo(long newApkSize, std::string newFeature, long patchSize,
                                       int status, std::string updateDownloadUrl,
                                       int updateMethod) = 0;
    virtual void OnDownloadAppProgressChanged(long receiveDataLen, long totalDataLen) = 0;
    virtual void OnDownloadAppStateChanged(int state, int errorCode, std::string errorMsg) = 0;
    virtual void OnDownloadQELProgressChanged(long receiveDataLen, long totalDataLen) = 0;
    virtual void OnDownloadQELStateChanged(int state, int errorCode, std::string errorMsg) = 0;
    virtual ~XoSaveUpdateObserver() = default;
};
