/*
 * Copies Java result objects into native records field by field, by name, through ObjectReader.
 * The read functions do not check the object's class, so isResultOf has to come first where the
 * class is not already certain. Lists are walked with forEachInVector, whose callback builds one
 * native element and moves it into the record's vector. Where getString gets true as its second
 * argument, the text is one that must stay out of the log; keep that argument when adding or
 * moving such fields.
 */
#include "sdkbridge/XoPlatformRecords.h"

#include <android/log.h>

#include <string>

#include "sdkbridge/SdkJni.h"

using sdkjni::ObjectReader;

namespace sdkrecords {

namespace {

// Invitation texts (with a table's password) travel in these pairs: never logged.
void readPairs(ObjectReader& r, const char* name, std::vector<KVPair>& out) {
    // Pairs are appended to out, so callers clear it first. Order and duplicate keys are kept as
    // they come, since this is a list and not a map.
    r.forEachInVector(name, [&](jobject element) {
        ObjectReader e(r.env(), element);
        KVPair pair;
        pair.key = e.getString("key", true);
        pair.value = e.getString("value", true);
        out.push_back(std::move(pair));
    });
}

// With withLocale false the last three fields are not touched, so a fresh PersonInfo keeps them
// empty.
void readPerson(JNIEnv* env, jobject obj, PersonInfo& p, bool withLocale) {
    ObjectReader r(env, obj);
    p.nickName = r.getString("nickName");
    p.openId = r.getString("openId");
    p.gender = r.getString("gender");
    p.pictureSmall = r.getString("pictureSmall");
    p.pictureMiddle = r.getString("pictureMiddle");
    p.pictureLarge = r.getString("pictureLarge");
    p.province = r.getString("province");
    p.city = r.getString("city");
    p.isFriend = r.getBool("isFriend");
    // Read as a float because JNI finds a field only by its exact type, while the record stores an
    // int.
    p.distance = r.getFloatAsInt("distance");
    if (withLocale) {
        p.lang = r.getString("lang");
        p.country = r.getString("country");
        p.gpsCity = r.getString("gpsCity");
    }
}

}  // namespace

bool isResultOf(JNIEnv* env, jobject obj, const char* className) {
    if (!env) return false;
    // Null needs its own test: IsInstanceOf answers JNI_TRUE for a null object, whatever the
    // class, so null would pass the check below.
    if (!obj) {
        __android_log_print(ANDROID_LOG_ERROR, sdkjni::kLogTag, "null %s result dropped",
                            className);
        return false;
    }
    // FindClass wants slashes, not dots: "ADRet" becomes com/corvane/tovik/api/ADRet.
    const std::string name = std::string("com/corvane/tovik/api/") + className;
    // FindClass searches with the class loader of the Java method that called in. On a natively
    // created thread there is no such method, and the app's own classes are usually not found.
    jclass cls = env->FindClass(name.c_str());
    // A failed FindClass leaves an exception pending, which must be cleared before further JNI
    // calls.
    if (sdkjni::clearException(env) || !cls) {
        __android_log_print(ANDROID_LOG_ERROR, sdkjni::kLogTag,
                            "class %s not found: result dropped", className);
        return false;
    }
    // Objects of a subclass pass too.
    const bool match = env->IsInstanceOf(obj, cls) == JNI_TRUE;
    // Only the class reference made here is released; obj still belongs to the caller.
    env->DeleteLocalRef(cls);
    if (!match)
        __android_log_print(ANDROID_LOG_ERROR, sdkjni::kLogTag, "result that is no %s dropped",
                            className);
    return match;
}

// storedOrder decides only when pf and pf_key are read, first or last. The same fields are filled
// either way.
void readLoginRet(JNIEnv* env, jobject obj, loginRet_& ret, bool storedOrder) {
    ObjectReader r(env, obj);
    if (storedOrder) {
        ret.pf = r.getString("pf", true);
        ret.pf_key = r.getString("pf_key", true);
    }
    ret.flag = r.getInt("flag");
    ret.desc = r.getString("desc");
    ret.platform = r.getInt("platform");
    ret.open_id = r.getString("open_id");
    // Tokens are appended below, so a reused record would otherwise keep its old ones.
    ret.token.clear();
    r.forEachInVector("token", [&](jobject element) {
        ObjectReader t(env, element);
        TokenRet token;
        token.type = t.getInt("type");
        token.value = t.getString("value", true);
        token.expiration = t.getLong("expiration");
        // Type and expiration are logged, the token value never. The cast makes %lld right on
        // every ABI, since int64_t is long on 64-bit Android and long long on 32-bit.
        __android_log_print(ANDROID_LOG_DEBUG, sdkjni::kLogTag, "token type %d expiration %lld",
                            token.type, static_cast<long long>(token.expiration));
        ret.token.push_back(std::move(token));
    });
    ret.user_id = r.getString("user_id");
    if (!storedOrder) {
        ret.pf = r.getString("pf", true);
        ret.pf_key = r.getString("pf_key", true);
    }
}

void readWakeup(JNIEnv* env, jobject obj, WakeupRet& ret) {
    ObjectReader r(env, obj);
    ret.flag = r.getInt("flag");
    ret.platform = r.getInt("platform");
    ret.open_id = r.getString("open_id");
    ret.media_tag_name = r.getString("media_tag_name");
    ret.desc = r.getString("desc");
    ret.lang = r.getString("lang");
    ret.country = r.getString("country");
    // May carry an invitation, so it is read without logging, as are the pairs below.
    ret.messageExt = r.getString("messageExt", true);
    ret.extInfo.clear();
    readPairs(r, "extInfo", ret.extInfo);
}

// Here extInfo is one string, while wakeup and card results have a list of pairs under that name.
void readShare(JNIEnv* env, jobject obj, ShareRet& ret) {
    ObjectReader r(env, obj);
    ret.platform = r.getInt("platform");
    ret.flag = r.getInt("flag");
    ret.desc = r.getString("desc");
    // The share's own extension: the invitation text it carried.
    ret.extInfo = r.getString("extInfo", true);
}

void readRelation(JNIEnv* env, jobject obj, RelationRet& ret, bool withLocale) {
    ObjectReader r(env, obj);
    ret.flag = r.getInt("flag");
    ret.desc = r.getString("desc");
    // Emptied first, so the result holds exactly the persons of this object.
    ret.persons.clear();
    r.forEachInVector("persons", [&](jobject element) {
        PersonInfo p;
        readPerson(env, element, p, withLocale);
        ret.persons.push_back(std::move(p));
    });
}

void readLocation(JNIEnv* env, jobject obj, LocationRet& ret) {
    ObjectReader r(env, obj);
    ret.flag = r.getInt("flag");
    ret.desc = r.getString("desc");
    ret.longitude = r.getDouble("longitude");
    ret.latitude = r.getDouble("latitude");
}

void readCard(JNIEnv* env, jobject obj, CardRet& ret) {
    ObjectReader r(env, obj);
    ret.flag = r.getInt("flag");
    ret.platform = r.getInt("platform");
    ret.open_id = r.getString("open_id");
    ret.sv_card_list = r.getString("sv_card_list");
    ret.desc = r.getString("desc");
    ret.extInfo.clear();
    readPairs(r, "extInfo", ret.extInfo);
}

void readAD(JNIEnv* env, jobject obj, ADRet& ret) {
    ObjectReader r(env, obj);
    ret.viewTag = r.getString("viewTag");
    // The Java field holds an enum object, so its type signature is needed to find it; the record
    // keeps an int.
    ret.scene = r.getEnumVal("scene", "Lcom/corvane/tovik/api/eADType;");
}

// keyOnly matters only when withInfo is true. The first three fields are filled in every case, so
// a caller can judge the result even without group information.
void readGroup(JNIEnv* env, jobject obj, GroupRet& ret, bool withInfo, bool keyOnly) {
    ObjectReader r(env, obj);
    ret.flag = r.getInt("flag");
    ret.errorCode = r.getInt("errorCode");
    ret.desc = r.getString("desc");
    if (!withInfo) return;
    // The information comes from a getter, not a field. On null the record keeps its default
    // mPimGroupInfo.
    jobject info = r.callObject("getGroupInfo", "()Lcom/corvane/tovik/pim/group/PimGroupInfo;");
    if (!info) return;
    {
        // The inner block ends this reader's life before the reference it reads from is deleted
        // below.
        ObjectReader g(env, info);
        PimGroupInfo& p = ret.mPimGroupInfo;
        // Skipped for a key query, which leaves these eight texts unchanged.
        if (!keyOnly) {
            p.groupName = g.getString("groupName");
            p.fingerMemo = g.getString("fingerMemo");
            p.memberNum = g.getString("memberNum");
            p.maxNum = g.getString("maxNum");
            p.ownerOpenid = g.getString("ownerOpenid");
            p.unionid = g.getString("unionid");
            p.zoneid = g.getString("zoneid");
            p.adminOpenids = g.getString("adminOpenids");
        }
        p.groupOpenid = g.getString("groupOpenid");
        // A group key lets anyone join the group.
        p.groupKey = g.getString("groupKey", true);
    }
    // Releases the reference the getter returned, without waiting for the native to return.
    env->DeleteLocalRef(info);
}

// Java names differ from the record's here: mNoticeId goes to msg_id, mNoticeContentWebUrl to
// content_url. A rename on one side does not carry over to the other.
void readNotice(JNIEnv* env, jobject obj, NoticeInfo& n) {
    ObjectReader r(env, obj);
    n.msg_id = r.getString("mNoticeId");
    n.open_id = r.getString("mOpenId");
    n.msg_url = r.getString("mNoticeUrl");
    n.msg_type = r.getEnumVal("mNoticeType", "Lcom/corvane/tovik/notice/eNoticeType;");
    n.msg_scene = r.getString("mNoticeScene");
    n.start_time = r.getString("mNoticeStartTime");
    n.end_time = r.getString("mNoticeEndTime");
    n.content_type =
        r.getEnumVal("mNoticeContentType", "Lcom/corvane/tovik/notice/eNoticeContentType;");
    n.msg_title = r.getString("mNoticeTitle");
    n.msg_content = r.getString("mNoticeContent");
    n.msg_order = r.getString("mNoticeOrder");
    n.content_url = r.getString("mNoticeContentWebUrl");
    // Each picture is built in full before it is moved to the end of picArray, so Java's order is
    // kept.
    r.forEachInVector("mNoticePics", [&](jobject element) {
        ObjectReader p(env, element);
        PicInfo pic;
        pic.screenDir = p.getEnumVal("mScreenDir", "Lcom/corvane/tovik/notice/eScreenDir;");
        pic.picPath = p.getString("mPicUrl");
        pic.hashValue = p.getString("mPicHash");
        n.picArray.push_back(std::move(pic));
    });
}

}  // namespace sdkrecords
