/*
 * Serves a parsed HtmlDocument to late-bound callers as three COM object kinds built on
 * DispatchObject. GetIDsOfNames maps a member name to a small per-kind id, and Invoke hands
 * property gets and method calls to each kind's Call. Calls that yield objects build a new
 * CollectionObject over a list of element indexes, or an ElementObject over one index. Each of
 * these holds a copy of the shared tree pointer and reaches the caller through the result VARIANT.
 * Objects start with one reference, so creation and hand-over need no AddRef.
 */
#include "web/html_dispatch.h"

#include <oleauto.h>

#include <string>
#include <utility>
#include <vector>

namespace radar {

namespace {

using Tree = std::shared_ptr<const HtmlDocument>;

// A late-bound member: the name GetIDsOfNames matches and the DISPID that Call switches on.
struct Member {
    const wchar_t* name;
    DISPID id;
};

bool SameName(const wchar_t* a, const wchar_t* b) {
    // The comparison is ordinal with case ignored, so "InnerText" finds innerText whatever the
    // locale.
    return CompareStringOrdinal(a, -1, b, -1, TRUE) == CSTR_EQUAL;
}

// Copies text into a new BSTR, which the caller then owns. Embedded zeros survive because the
// length is passed.
HRESULT PutText(VARIANT* result, std::u16string_view text) {
    if (!result) return S_OK;
    VariantInit(result);
    result->vt = VT_BSTR;
    result->bstrVal = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()), static_cast<UINT>(text.size()));
    return result->bstrVal ? S_OK : E_OUTOFMEMORY;
}

// Takes over the reference 'object' came with. With no result slot, that reference is released, so
// the new object is freed at once.
HRESULT PutObject(VARIANT* result, IDispatch* object) {
    if (!result) {
        if (object) object->Release();
        return S_OK;
    }
    VariantInit(result);
    result->vt = VT_DISPATCH;
    result->pdispVal = object; // the caller's reference
    return S_OK;
}

HRESULT PutInt(VARIANT* result, long value) {
    if (!result) return S_OK;
    VariantInit(result);
    result->vt = VT_I4;
    result->lVal = value;
    return S_OK;
}

// VT_NULL is the answer for a lookup that found nothing; the call itself still succeeds.
HRESULT PutNull(VARIANT* result) {
    if (!result) return S_OK;
    VariantInit(result);
    result->vt = VT_NULL;
    return S_OK;
}

// The positional argument 'index' (0 = first in the member's own order), passed reversed.
const VARIANT* Argument(const DISPPARAMS* params, UINT index) {
    if (!params || index >= params->cArgs) return nullptr;
    // COM passes arguments last first: with cArgs 2, index 0 reads rgvarg[1].
    return &params->rgvarg[params->cArgs - 1 - index];
}

// The shared plumbing of the three object kinds: reference count, interface lookup and the
// name table. Subclasses answer Call for their own members.
template <class Interface> class DispatchObject : public Interface {
public:
    explicit DispatchObject(Tree tree) : tree_(std::move(tree)) {}
    virtual ~DispatchObject() = default;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        // Interface is IDispatch or IHTMLDocument, and both derive from IDispatch, so one pointer
        // answers all three requests.
        if (riid == IID_IUnknown || riid == IID_IDispatch || riid == __uuidof(Interface)) {
            *out = static_cast<Interface*>(this);
            this->AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&references_);
        // The object frees itself when its last reference goes. The shared tree goes with it only
        // if no other object still holds it.
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
        if (info) *info = nullptr;
        return DISP_E_BADINDEX;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
        if (!names || !ids) return E_POINTER;
        HRESULT result = S_OK;
        for (UINT i = 0; i < count; ++i) {
            ids[i] = DISPID_UNKNOWN;
            // Only names[0] names the member; the rest name arguments. An unknown argument name
            // still leaves the member's id in ids[0].
            if (i > 0) { // named arguments: none is known
                result = DISP_E_UNKNOWNNAME;
                continue;
            }
            for (const Member& m : Members())
                if (names[i] && SameName(names[i], m.name)) ids[i] = m.id;
            if (ids[i] == DISPID_UNKNOWN) result = DISP_E_UNKNOWNNAME;
        }
        return result;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO*, UINT*) override {
        // Everything is read only. A property get and a method call both reach Call, so "length"
        // answers either way.
        if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) return DISP_E_MEMBERNOTFOUND;
        return Call(id, params, result);
    }

protected:
    virtual const std::vector<Member>& Members() const = 0;
    virtual HRESULT Call(DISPID id, const DISPPARAMS* params, VARIANT* result) = 0;

    const HtmlDocument& Doc() const { return *tree_; }
    Tree tree_;

private:
    // The count starts at 1, which is the reference the creator hands out; NewCollection and
    // NewElement rely on this.
    LONG references_ = 1;
};

IDispatch* NewCollection(Tree tree, std::vector<int> elements);
IDispatch* NewElement(Tree tree, int element);

class CollectionObject final : public DispatchObject<IDispatch> {
public:
    CollectionObject(Tree tree, std::vector<int> elements)
        : DispatchObject(std::move(tree)), elements_(std::move(elements)) {}

private:
    // Ids start at 1, so none collides with DISPID_VALUE (0) or DISPID_UNKNOWN (-1).
    enum : DISPID { kLength = 1, kItem, kTags };

    const std::vector<Member>& Members() const override {
        static const std::vector<Member> members = {{L"length", kLength}, {L"item", kItem}, {L"tags", kTags}};
        return members;
    }

    HRESULT Call(DISPID id, const DISPPARAMS* params, VARIANT* result) override {
        switch (id) {
        case kLength:
            return PutInt(result, static_cast<long>(elements_.size()));
        // DISPID_VALUE is the default member, so calling the collection itself, as in all(2),
        // means item.
        case DISPID_VALUE:
        case kItem:
            return Item(Argument(params, 0), result);
        case kTags: {
            const VARIANT* name = Argument(params, 0);
            if (!name) return DISP_E_PARAMNOTOPTIONAL;
            Variant text;
            // Any argument that converts to a string is accepted; e.g. a number becomes its
            // digits.
            if (FAILED(VariantChangeType(text.Get(), const_cast<VARIANT*>(name), 0, VT_BSTR)))
                return DISP_E_TYPEMISMATCH;
            const std::u16string tag = text.ToText();
            std::vector<int> found;
            // TagName gives upper case and the comparison ignores case, so tags("div") matches DIV
            // elements. No match gives an empty collection, not null.
            for (int e : elements_)
                if (SameName(reinterpret_cast<const wchar_t*>(Doc().TagName(e).c_str()),
                             reinterpret_cast<const wchar_t*>(tag.c_str())))
                    found.push_back(e);
            return PutObject(result, NewCollection(tree_, std::move(found)));
        }
        }
        return DISP_E_MEMBERNOTFOUND;
    }

    // item(number) is the element at that index; item(text) the first whose id or name it is.
    HRESULT Item(const VARIANT* which, VARIANT* result) {
        // Without an argument, the answer is a new collection over the same elements.
        if (!which) return PutObject(result, NewCollection(tree_, elements_));
        VARIANT value = *which;
        // One level of by-reference VARIANT is unwrapped. The copy is shallow and is never
        // cleared, so it owns nothing.
        if (value.vt == (VT_VARIANT | VT_BYREF) && value.pvarVal) value = *value.pvarVal;
        if (value.vt == VT_BSTR) {
            // The id and name attributes are compared exactly, with case, and the first element in
            // collection order wins.
            const std::u16string key(reinterpret_cast<const char16_t*>(value.bstrVal), SysStringLen(value.bstrVal));
            for (int e : elements_)
                if (Doc().Attribute(e, "id") == key || Doc().Attribute(e, "name") == key)
                    return PutObject(result, NewElement(tree_, e));
            return PutNull(result);
        }
        Variant number;
        if (FAILED(VariantChangeType(number.Get(), &value, 0, VT_I4))) return DISP_E_TYPEMISMATCH;
        const long index = number.ToInt();
        // E.g. with three elements, item(3) and item(-1) both give VT_NULL with S_OK.
        if (index < 0 || static_cast<size_t>(index) >= elements_.size()) return PutNull(result);
        return PutObject(result, NewElement(tree_, elements_[static_cast<size_t>(index)]));
    }

    std::vector<int> elements_;
};

class ElementObject final : public DispatchObject<IDispatch> {
public:
    ElementObject(Tree tree, int element) : DispatchObject(std::move(tree)), element_(element) {}

private:
    enum : DISPID { kClassName = 1, kInnerText, kName, kId, kTitle, kInnerHtml, kOuterHtml, kTagName, kAll, kChildren };

    const std::vector<Member>& Members() const override {
        static const std::vector<Member> members = {
            {L"className", kClassName},
            {L"innerText", kInnerText},
            {L"name", kName},
            {L"id", kId},
            {L"title", kTitle},
            {L"innerHTML", kInnerHtml},
            {L"outerHTML", kOuterHtml},
            {L"tagName", kTagName},
            {L"all", kAll},
            {L"children", kChildren},
        };
        return members;
    }

    HRESULT Call(DISPID id, const DISPPARAMS*, VARIANT* result) override {
        switch (id) {
        case kClassName:
            return PutText(result, Doc().Attribute(element_, "class"));
        case kInnerText:
            return PutText(result, Doc().InnerText(element_));
        case kName:
            return PutText(result, Doc().Attribute(element_, "name"));
        case kId:
            return PutText(result, Doc().Attribute(element_, "id"));
        case kTitle:
            return PutText(result, Doc().Attribute(element_, "title"));
        case kInnerHtml:
            return PutText(result, Doc().InnerHtml(element_));
        case kOuterHtml:
            return PutText(result, Doc().OuterHtml(element_));
        case kTagName:
            return PutText(result, Doc().TagName(element_));
        case kAll:
            // This gives all descendant elements in document order, without the element itself.
            return PutObject(result, NewCollection(tree_, Doc().Elements(element_)));
        case kChildren: {
            std::vector<int> children;
            // Text and comment children are left out.
            for (int child : Doc().Node(element_).children)
                if (Doc().Node(child).kind == HtmlNodeKind::Element) children.push_back(child);
            return PutObject(result, NewCollection(tree_, std::move(children)));
        }
        }
        return DISP_E_MEMBERNOTFOUND;
    }

    int element_;
};

class DocumentObject final : public DispatchObject<IHTMLDocument> {
public:
    explicit DocumentObject(Tree tree) : DispatchObject(std::move(tree)) {}

    // The script object of the page: this engine runs no script.
    HRESULT STDMETHODCALLTYPE get_Script(IDispatch** script) override {
        if (!script) return E_POINTER;
        *script = nullptr;
        return E_NOTIMPL;
    }

private:
    enum : DISPID { kBody = 1, kAll, kTitle, kCharset };

    const std::vector<Member>& Members() const override {
        static const std::vector<Member> members = {
            {L"body", kBody}, {L"all", kAll}, {L"title", kTitle}, {L"charset", kCharset}};
        return members;
    }

    HRESULT Call(DISPID id, const DISPPARAMS*, VARIANT* result) override {
        switch (id) {
        case kBody:
            // Body falls back to the root node when the page has no body element.
            return PutObject(result, NewElement(tree_, Doc().Body()));
        case kAll:
            return PutObject(result, NewCollection(tree_, Doc().Elements(Doc().Root())));
        case kTitle: {
            // This is the first title element anywhere in the tree; without one, the title is
            // empty.
            std::vector<int> titles = Doc().Elements(Doc().Root(), "title");
            return PutText(result, titles.empty() ? std::u16string() : Doc().InnerText(titles.front()));
        }
        case kCharset:
            switch (Doc().Charset()) {
            case HtmlCharset::Utf8:
                return PutText(result, u"utf-8");
            case HtmlCharset::Gbk:
                return PutText(result, u"gbk");
            // UTF-16 pages in either byte order report "unicode".
            default:
                return PutText(result, u"unicode");
            }
        }
        return DISP_E_MEMBERNOTFOUND;
    }
};

IDispatch* NewCollection(Tree tree, std::vector<int> elements) {
    return new CollectionObject(std::move(tree), std::move(elements));
}

IDispatch* NewElement(Tree tree, int element) {
    return new ElementObject(std::move(tree), element);
}

} // namespace

ComPtr<IHTMLDocument> MakeHtmlDocumentObject(std::shared_ptr<const HtmlDocument> document) {
    ComPtr<IHTMLDocument> object;
    // A null tree gives an empty pointer rather than an object.
    if (!document) return object;
    // The constructor's single reference becomes the caller's.
    object.Attach(new DocumentObject(std::move(document)));
    return object;
}

} // namespace radar
