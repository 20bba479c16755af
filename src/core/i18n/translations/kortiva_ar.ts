<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ar">
<context>
    <name></name>
    <message id="save">
        <source>Save</source>
        <translation>حفظ</translation>
    </message>
    <message id="save_settings">
        <source>Save Settings</source>
        <translation>حفظ الإعدادات</translation>
    </message>
    <message id="cancel">
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message id="confirm">
        <source>Confirm</source>
        <translation>تأكيد</translation>
    </message>
    <message id="delete">
        <source>Delete</source>
        <translation>حذف</translation>
    </message>
    <message id="edit">
        <source>Edit</source>
        <translation>تعديل</translation>
    </message>
    <message id="close">
        <source>Close</source>
        <translation>إغلاق</translation>
    </message>
    <message id="back">
        <source>Back</source>
        <translation>رجوع</translation>
    </message>
    <message id="refresh">
        <source>Refresh</source>
        <translation>تحديث</translation>
    </message>
    <message id="search_verb">
        <source>Search</source>
        <translation>بحث</translation>
    </message>
    <message id="loading">
        <source>Loading...</source>
        <translation>جار التحميل...</translation>
    </message>
    <message id="error">
        <source>Error</source>
        <translation>خطأ</translation>
    </message>
    <message id="yes">
        <source>Yes</source>
        <translation>نعم</translation>
    </message>
    <message id="no">
        <source>No</source>
        <translation>لا</translation>
    </message>
    <message id="all">
        <source>All</source>
        <translation>الكل</translation>
    </message>
    <message id="general">
        <source>General</source>
        <translation>عام</translation>
    </message>
    <message id="language">
        <source>Language</source>
        <translation>اللغة</translation>
    </message>
    <message id="currency">
        <source>Currency</source>
        <translation>العملة</translation>
    </message>
    <message id="theme_color">
        <source>Theme Color</source>
        <translation>لون الواجهة</translation>
    </message>
    <message id="receipt">
        <source>Receipt</source>
        <translation>الإيصال</translation>
    </message>
    <message id="printers">
        <source>Printers</source>
        <translation>الطابعات</translation>
    </message>
    <message id="hardware">
        <source>Hardware</source>
        <translation>الأجهزة الملحقة</translation>
    </message>
    <message id="scale">
        <source>Scale</source>
        <translation>الميزان</translation>
    </message>
    <message id="terminal">
        <source>Terminal</source>
        <translation>الجهاز</translation>
    </message>
    <message id="about">
        <source>About</source>
        <translation>حول</translation>
    </message>
    <message id="products">
        <source>Products</source>
        <translation>المنتجات</translation>
    </message>
    <message id="categories">
        <source>Categories</source>
        <translation>الفئات</translation>
    </message>
    <message id="orders">
        <source>Orders</source>
        <translation>الطلبات</translation>
    </message>
    <message id="total">
        <source>Total</source>
        <translation>الإجمالي</translation>
    </message>
    <message id="subtotal">
        <source>Subtotal</source>
        <translation>المجموع الفرعي</translation>
    </message>
    <message id="tax">
        <source>Tax</source>
        <translation>الضريبة</translation>
    </message>
    <message id="cash">
        <source>Cash</source>
        <translation>نقدًا</translation>
    </message>
    <message id="card">
        <source>Card</source>
        <translation>بطاقة</translation>
    </message>
    <message id="amount_paid">
        <source>Amount Paid</source>
        <translation>المبلغ المدفوع</translation>
    </message>
    <message id="remove">
        <source>Remove</source>
        <translation>إزالة</translation>
    </message>
    <message id="quantity">
        <source>Quantity</source>
        <translation>الكمية</translation>
    </message>
    <message id="price">
        <source>Price</source>
        <translation>السعر</translation>
    </message>
    <message id="barcode">
        <source>Barcode</source>
        <translation>الباركود</translation>
    </message>
    <message id="description">
        <source>Description</source>
        <translation>الوصف</translation>
    </message>
    <message id="edit_product">
        <source>Edit Product</source>
        <translation>تعديل المنتج</translation>
    </message>
    <message id="delete_product">
        <source>Delete Product</source>
        <translation>حذف المنتج</translation>
    </message>
    <message id="inventory">
        <source>Inventory</source>
        <translation>المخزون</translation>
    </message>
    <message id="adjust_stock">
        <source>Adjust Stock</source>
        <translation>تعديل المخزون</translation>
    </message>
    <message id="units">
        <source>Units</source>
        <translation>الوحدات</translation>
    </message>
    <message id="users">
        <source>Users</source>
        <translation>المستخدمون</translation>
    </message>
    <message id="name">
        <source>Name</source>
        <translation>الاسم</translation>
    </message>
    <message id="email">
        <source>Email</source>
        <translation>البريد الإلكتروني</translation>
    </message>
    <message id="role">
        <source>Role</source>
        <translation>الدور</translation>
    </message>
    <message id="password">
        <source>Password</source>
        <translation>كلمة المرور</translation>
    </message>
    <message id="edit_user">
        <source>Edit User</source>
        <translation>تعديل المستخدم</translation>
    </message>
    <message id="enter_pin">
        <source>Enter PIN</source>
        <translation>أدخل الرقم السري</translation>
    </message>
    <message id="open_register">
        <source>Open Register</source>
        <translation>فتح الصندوق</translation>
    </message>
    <message id="close_register">
        <source>Close Register</source>
        <translation>إغلاق الصندوق</translation>
    </message>
    <message id="active">
        <source>Active</source>
        <translation>نشط</translation>
    </message>
    <message id="enabled">
        <source>Enabled</source>
        <translation>مفعّل</translation>
    </message>
    <message id="disabled">
        <source>Disabled</source>
        <translation>معطّل</translation>
    </message>
    <message id="notes">
        <source>Notes</source>
        <translation>ملاحظات</translation>
    </message>
    <message id="user_created">
        <source>User created</source>
        <translation>تم إنشاء المستخدم بنجاح</translation>
    </message>
    <message id="user_updated">
        <source>User updated</source>
        <translation>تم تحديث المستخدم بنجاح</translation>
    </message>
    <message id="user_deleted">
        <source>User deleted</source>
        <translation>تم حذف المستخدم</translation>
    </message>
    <message id="saved_offline">
        <source>Saved offline — will sync when connected</source>
        <translation>تم الحفظ دون اتصال — ستتم المزامنة عند الاتصال</translation>
    </message>
    <message id="confirm_delete_msg">
        <source>Are you sure you want to delete this item?</source>
        <translation>هل أنت متأكد من حذف هذا العنصر؟</translation>
    </message>
    <message id="branch_manager_role_note">
        <source>Branch managers can only manage cashier and waiter accounts.</source>
        <translation>بصفتك مدير الفرع، يمكنك إنشاء حسابات أمين الصندوق أو النادل فقط.</translation>
    </message>
    <message id="no_products">
        <source>No products</source>
        <translation>لم يتم العثور على منتجات</translation>
    </message>
    <message id="no_categories">
        <source>No categories</source>
        <translation>لم يتم العثور على فئات</translation>
    </message>
    <message id="no_users">
        <source>No users found</source>
        <translation>لم يتم العثور على مستخدمين</translation>
    </message>
    <message id="retry">
        <source>Retry</source>
        <translation>إعادة المحاولة</translation>
    </message>
    <message id="convert">
        <source>Convert</source>
        <translation>تحويل</translation>
    </message>
    <message id="record">
        <source>Record</source>
        <translation>تسجيل</translation>
    </message>
    <message id="replace">
        <source>Replace</source>
        <translation>استبدال</translation>
    </message>
    <message id="resume">
        <source>Resume</source>
        <translation>استئناف</translation>
    </message>
    <message id="select_your_profile">
        <source>Select your profile</source>
        <translation>اختر ملفك الشخصي</translation>
    </message>
    <message id="choose_account_subtitle">
        <source>Choose an account to sign in with your PIN.</source>
        <translation>اختر حساباً لتسجيل الدخول بالرقم السري.</translation>
    </message>
    <message id="syncing_users">
        <source>Syncing users...</source>
        <translation>مزامنة المستخدمين...</translation>
    </message>
    <message id="sync_users">
        <source>Sync Users</source>
        <translation>مزامنة المستخدمين</translation>
    </message>
    <message id="sync_to_load_accounts">
        <source>Sync from the server to load accounts.</source>
        <translation>زامن من الخادم لتحميل الحسابات.</translation>
    </message>
    <message id="role_owner">
        <source>Owner</source>
        <translation>المالك</translation>
    </message>
    <message id="role_admin">
        <source>Admin</source>
        <translation>مسؤول</translation>
    </message>
    <message id="role_manager">
        <source>Manager</source>
        <translation>مدير</translation>
    </message>
    <message id="role_cashier">
        <source>Cashier</source>
        <translation>أمين الصندوق</translation>
    </message>
    <message id="role_waiter">
        <source>Waiter</source>
        <translation>نادل</translation>
    </message>
    <message id="held_tickets_title">
        <source>Held Tickets</source>
        <translation>التذاكر المعلقة</translation>
    </message>
    <message id="no_held_orders">
        <source>No held tickets</source>
        <translation>لا توجد تذاكر معلقة</translation>
    </message>
    <message id="ticket_label">
        <source>Ticket</source>
        <translation>تذكرة</translation>
    </message>
    <message id="opening_cash_in_drawer">
        <source>Opening cash in the drawer</source>
        <translation>المبلغ الافتتاحي في درج النقود</translation>
    </message>
    <message id="no_float">
        <source>No Float</source>
        <translation>بدون مبلغ افتتاحي</translation>
    </message>
    <message id="order_history">
        <source>Order History</source>
        <translation>سجل الطلبات</translation>
    </message>
    <message id="history">
        <source>History</source>
        <translation>السجل</translation>
    </message>
    <message id="total_loaded">
        <source>Total loaded</source>
        <translation>إجمالي المحمّل</translation>
    </message>
    <message id="load_more">
        <source>Load more orders</source>
        <translation>تحميل المزيد من الطلبات</translation>
    </message>
    <message id="reprint_receipt">
        <source>Reprint Receipt</source>
        <translation>إعادة طباعة الإيصال</translation>
    </message>
    <message id="copy_reference">
        <source>Copy Reference</source>
        <translation>نسخ المرجع</translation>
    </message>
    <message id="sync_catalog">
        <source>Sync Catalog</source>
        <translation>مزامنة الكتالوج</translation>
    </message>
    <message id="cash_drop_payout">
        <source>Cash Drop / Payout</source>
        <translation>سحب / صرف نقدي</translation>
    </message>
    <message id="switch_user">
        <source>Switch User</source>
        <translation>تبديل المستخدم</translation>
    </message>
    <message id="lock_screen">
        <source>Lock Screen</source>
        <translation>قفل الشاشة</translation>
    </message>
    <message id="register_required_message">
        <source>Open the register to start selling.</source>
        <translation>يجب فتح الصندوق أولاً</translation>
    </message>
    <message id="replace_cart_title">
        <source>Replace Cart?</source>
        <translation>استبدال السلة الحالية؟</translation>
    </message>
    <message id="replace_cart_message">
        <source>The cart is not empty. Replace its contents with this order?</source>
        <translation>السلة الحالية تحتوي على أصناف. هل تريد استبدالها بهذا الطلب؟</translation>
    </message>
    <message id="try_adjusting_search_filter">
        <source>Try adjusting your search or filter.</source>
        <translation>جرّب تعديل البحث أو عامل التصفية</translation>
    </message>
    <message id="weight_unit_badge">
        <source>kg</source>
        <translation>بالوزن</translation>
    </message>
    <message id="product_options_badge">
        <source>Options</source>
        <translation>خيارات</translation>
    </message>
    <message id="quotes">
        <source>Quotes</source>
        <translation>عروض الأسعار</translation>
    </message>
    <message id="delete_quote_title">
        <source>Delete Quote</source>
        <translation>حذف عرض السعر</translation>
    </message>
    <message id="convert_to_invoice_title">
        <source>Convert to Invoice</source>
        <translation>تحويل إلى فاتورة</translation>
    </message>
    <message id="invoices">
        <source>Invoices</source>
        <translation>الفواتير</translation>
    </message>
    <message id="delete_invoice_title">
        <source>Delete Invoice</source>
        <translation>حذف الفاتورة</translation>
    </message>
    <message id="field_amount">
        <source>Amount</source>
        <translation>المبلغ</translation>
    </message>
    <message id="field_payment_method">
        <source>Payment Method</source>
        <translation>طريقة الدفع</translation>
    </message>
    <message id="filter_all">
        <source>All</source>
        <translation>الكل</translation>
    </message>
    <message id="filter_unpaid">
        <source>Unpaid</source>
        <translation>غير مدفوعة</translation>
    </message>
    <message id="filter_partial">
        <source>Partial</source>
        <translation>مدفوعة جزئيًا</translation>
    </message>
    <message id="filter_paid">
        <source>Paid</source>
        <translation>مدفوعة</translation>
    </message>
    <message id="purchases">
        <source>Purchases</source>
        <translation>المشتريات</translation>
    </message>
    <message id="shifts">
        <source>Shifts</source>
        <translation>الورديات</translation>
    </message>
    <message id="new_purchase_order">
        <source>New Purchase Order</source>
        <translation>أمر شراء جديد</translation>
    </message>
    <message id="edit_purchase_order">
        <source>Edit Purchase Order</source>
        <translation>تعديل أمر الشراء</translation>
    </message>
    <message id="purchase_order_subtitle">
        <source>Order products from a supplier</source>
        <translation>إنشاء أمر شراء جديد لدى مورد</translation>
    </message>
    <message id="failed_to_load_data">
        <source>Failed to load data</source>
        <translation>تعذر تحميل البيانات</translation>
    </message>
    <message id="field_supplier">
        <source>Supplier</source>
        <translation>المورد</translation>
    </message>
    <message id="field_supplier_hint">
        <source>Select a supplier</source>
        <translation>اختر موردًا</translation>
    </message>
    <message id="field_reference">
        <source>Reference</source>
        <translation>المرجع</translation>
    </message>
    <message id="validate_required">
        <source>Required</source>
        <translation>هذا الحقل مطلوب</translation>
    </message>
    <message id="auto_generated">
        <source>Auto-generated</source>
        <translation>يُنشأ تلقائيًا</translation>
    </message>
    <message id="field_status">
        <source>Status</source>
        <translation>الحالة</translation>
    </message>
    <message id="status_draft">
        <source>Draft</source>
        <translation>مسودة</translation>
    </message>
    <message id="status_pending">
        <source>Pending</source>
        <translation>قيد الانتظار</translation>
    </message>
    <message id="status_approved">
        <source>Approved</source>
        <translation>معتمد</translation>
    </message>
    <message id="status_ordered">
        <source>Ordered</source>
        <translation>مطلوب</translation>
    </message>
    <message id="status_received">
        <source>Received</source>
        <translation>مستلم</translation>
    </message>
    <message id="status_partial">
        <source>Partial</source>
        <translation>جزئي</translation>
    </message>
    <message id="status_cancelled">
        <source>Cancelled</source>
        <translation>ملغى</translation>
    </message>
    <message id="field_order_date">
        <source>Order Date</source>
        <translation>تاريخ الطلب</translation>
    </message>
    <message id="field_expected_delivery">
        <source>Expected Delivery</source>
        <translation>التسليم المتوقع</translation>
    </message>
    <message id="field_invoice_number">
        <source>Invoice Number</source>
        <translation>رقم الفاتورة</translation>
    </message>
    <message id="optional_hint">
        <source>Optional</source>
        <translation>اختياري</translation>
    </message>
    <message id="field_notes">
        <source>Notes</source>
        <translation>ملاحظات</translation>
    </message>
    <message id="notes_hint">
        <source>Add notes...</source>
        <translation>ملاحظات أو تعليمات إضافية</translation>
    </message>
    <message id="section_order_items">
        <source>Order Items</source>
        <translation>أصناف الطلب</translation>
    </message>
    <message id="catalog">
        <source>Catalog</source>
        <translation>الكتالوج</translation>
    </message>
    <message id="add_item">
        <source>Add Item</source>
        <translation>إضافة صنف</translation>
    </message>
    <message id="col_product_variant">
        <source>PRODUCT / VARIANT</source>
        <translation>المنتج / المتغير</translation>
    </message>
    <message id="col_stock">
        <source>STOCK</source>
        <translation>المخزون</translation>
    </message>
    <message id="col_qty">
        <source>QTY</source>
        <translation>الكمية</translation>
    </message>
    <message id="col_cost_ht">
        <source>COST HT</source>
        <translation>التكلفة قبل الضريبة</translation>
    </message>
    <message id="col_line_total">
        <source>LINE TOTAL</source>
        <translation>إجمالي السطر</translation>
    </message>
    <message id="no_items_added_yet">
        <source>No items added yet</source>
        <translation>لم تتم إضافة أي صنف بعد</translation>
    </message>
    <message id="browse_catalog">
        <source>Browse Catalog</source>
        <translation>تصفح الكتالوج</translation>
    </message>
    <message id="add_manually">
        <source>Add Manually</source>
        <translation>إضافة يدويًا</translation>
    </message>
    <message id="update_order">
        <source>Update Order</source>
        <translation>تحديث الطلب</translation>
    </message>
    <message id="create_order">
        <source>Create Order</source>
        <translation>إنشاء الطلب</translation>
    </message>
    <message id="field_product">
        <source>Product</source>
        <translation>المنتج</translation>
    </message>
    <message id="field_quantity">
        <source>Quantity</source>
        <translation>الكمية</translation>
    </message>
    <message id="field_unit_cost_ht">
        <source>Unit Cost HT</source>
        <translation>تكلفة الوحدة قبل الضريبة</translation>
    </message>
    <message id="field_unit_type">
        <source>Unit Type</source>
        <translation>نوع الوحدة</translation>
    </message>
    <message id="field_units_per_pack">
        <source>Units per Pack</source>
        <translation>عدد الوحدات في العبوة</translation>
    </message>
    <message id="snack_please_select_product">
        <source>Please select a product</source>
        <translation>يرجى اختيار منتج</translation>
    </message>
    <message id="snack_invalid_qty_cost">
        <source>Enter a valid quantity and cost</source>
        <translation>الكمية أو التكلفة غير صالحة</translation>
    </message>
    <message id="snack_please_select_supplier">
        <source>Please select a supplier</source>
        <translation>يرجى اختيار مورد</translation>
    </message>
    <message id="snack_add_at_least_one_item">
        <source>Add at least one item</source>
        <translation>أضف صنفًا واحدًا على الأقل</translation>
    </message>
    <message id="snack_po_updated">
        <source>Purchase order updated</source>
        <translation>تم تحديث أمر الشراء</translation>
    </message>
    <message id="snack_po_draft_saved">
        <source>Purchase order saved as draft</source>
        <translation>تم حفظ المسودة</translation>
    </message>
    <message id="snack_po_created">
        <source>Purchase order created</source>
        <translation>تم إنشاء أمر الشراء</translation>
    </message>
    <message id="field_payment">
        <source>Payment</source>
        <translation>الدفع</translation>
    </message>
    <message id="field_vat">
        <source>VAT</source>
        <translation>الضريبة</translation>
    </message>
    <message id="search_products_sku">
        <source>Search products by name or SKU</source>
        <translation>ابحث بالاسم أو SKU...</translation>
    </message>
    <message id="select_product_hint">
        <source>Select a product</source>
        <translation>اختر منتجًا</translation>
    </message>
    <message id="item_added">
        <source>Item added</source>
        <translation>تمت إضافته</translation>
    </message>
    <message id="payment_cash">
        <source>Cash</source>
        <translation>نقداً</translation>
    </message>
    <message id="payment_card">
        <source>Card</source>
        <translation>بطاقة</translation>
    </message>
    <message id="payment_cheque">
        <source>Chèque</source>
        <translation>شيك</translation>
    </message>
    <message id="payment_virement">
        <source>Virement</source>
        <translation>تحويل</translation>
    </message>
    <message id="payment_credit">
        <source>Crédit</source>
        <translation>ائتمان</translation>
    </message>
    <message id="checkout_title">
        <source>Checkout</source>
        <translation>الدفع</translation>
    </message>
    <message id="confirm_payment">
        <source>Confirm Payment</source>
        <translation>تأكيد الدفع</translation>
    </message>
    <message id="select_customer_for_credit">
        <source>Select a customer for credit</source>
        <translation>اختر عميلاً للبيع بالآجل</translation>
    </message>
    <message id="summary_original">
        <source>Original</source>
        <translation>المبلغ الأصلي</translation>
    </message>
    <message id="summary_difference">
        <source>Difference</source>
        <translation>الفرق</translation>
    </message>
    <message id="amount_tendered">
        <source>Amount Tendered</source>
        <translation>المبلغ المستلم</translation>
    </message>
    <message id="reset_label">
        <source>Reset</source>
        <translation>إعادة تعيين</translation>
    </message>
    <message id="checkout_title_refund">
        <source>Refund</source>
        <translation>استرجاع</translation>
    </message>
    <message id="checkout_subtitle_payment">
        <source>Choose a payment method and confirm</source>
        <translation>اختر طريقة الدفع ثم أكّد</translation>
    </message>
    <message id="checkout_subtitle_refund">
        <source>Choose how to refund the customer</source>
        <translation>اختر طريقة الاسترجاع ثم أكّد</translation>
    </message>
    <message id="amount_to_pay">
        <source>Amount to Pay</source>
        <translation>المبلغ المطلوب</translation>
    </message>
    <message id="amount_to_refund">
        <source>Amount to Refund</source>
        <translation>المبلغ المراد استرجاعه</translation>
    </message>
    <message id="change_label">
        <source>Change</source>
        <translation>الباقي</translation>
    </message>
    <message id="remaining_to_pay">
        <source>Remaining to Pay</source>
        <translation>المتبقي للدفع</translation>
    </message>
    <message id="payment_mode_title">
        <source>Payment Method</source>
        <translation>طريقة الدفع</translation>
    </message>
    <message id="no_customer_selected">
        <source>No customer selected</source>
        <translation>لم يتم اختيار عميل</translation>
    </message>
    <message id="balance_prefix">
        <source>Balance:</source>
        <translation>الرصيد:</translation>
    </message>
    <message id="denominations_label">
        <source>Banknotes</source>
        <translation>الأوراق والقطع النقدية</translation>
    </message>
    <message id="refund_confirmed_info">
        <source>Confirming records the refund against the original order.</source>
        <translation>سيتم الاسترجاع بالطريقة المختارة.</translation>
    </message>
    <message id="payment_via_mode_info">
        <source>The full amount is paid by the selected method.</source>
        <translation>سيتم تسجيل الدفع بالطريقة المختارة.</translation>
    </message>
    <message id="credit_requires_client">
        <source>Credit requires a customer</source>
        <translation>يتطلب اختيار عميل</translation>
    </message>
    <message id="partial_payment_requires_client">
        <source>A partial payment requires a customer</source>
        <translation>الدفع الجزئي يتطلب اختيار عميل</translation>
    </message>
    <message id="credit_payment_requires_client">
        <source>Select a customer to pay on credit</source>
        <translation>البيع بالآجل يتطلب اختيار عميل</translation>
    </message>
    <message id="cheque_details_label">
        <source>Cheque Details</source>
        <translation>تفاصيل الشيك</translation>
    </message>
    <message id="cheque_number_label">
        <source>Cheque Number</source>
        <translation>رقم الشيك</translation>
    </message>
    <message id="cheque_due_date_label">
        <source>Cheque Due Date</source>
        <translation>تاريخ الاستحقاق</translation>
    </message>
    <message id="virement_reference_title">
        <source>Bank Transfer Details</source>
        <translation>مرجع التحويل البنكي</translation>
    </message>
    <message id="virement_ref_label">
        <source>Transfer Reference</source>
        <translation>المرجع</translation>
    </message>
    <message id="confirm_refund">
        <source>Confirm Refund</source>
        <translation>تأكيد الاسترجاع</translation>
    </message>
    <message id="current_order">
        <source>Current Order</source>
        <translation>الطلب الحالي</translation>
    </message>
    <message id="cart_empty">
        <source>The cart is empty</source>
        <translation>السلة فارغة</translation>
    </message>
    <message id="cart_empty_hint">
        <source>Add products from the catalog or scan a barcode</source>
        <translation>أضف منتجات لبدء عملية البيع</translation>
    </message>
    <message id="pay_now">
        <source>Pay Now</source>
        <translation>الدفع الآن</translation>
    </message>
    <message id="process_refund">
        <source>Process Refund</source>
        <translation>تنفيذ الاسترجاع</translation>
    </message>
    <message id="hold">
        <source>Hold</source>
        <translation>تعليق</translation>
    </message>
    <message id="tickets">
        <source>Tickets</source>
        <translation>التذاكر</translation>
    </message>
    <message id="quote">
        <source>Quote</source>
        <translation>عرض سعر</translation>
    </message>
    <message id="clear">
        <source>Clear</source>
        <translation>مسح</translation>
    </message>
    <message id="search_products_hint">
        <source>Search products or scan a barcode...</source>
        <translation>ابحث عن منتج أو امسح الباركود...</translation>
    </message>
    <message id="save_general_settings">
        <source>Save General Settings</source>
        <translation>حفظ الإعدادات العامة</translation>
    </message>
    <message id="choose_accent_hint">
        <source>Choose the accent color of the interface</source>
        <translation>اختر لون التمييز للواجهة</translation>
    </message>
    <message id="selected">
        <source>Selected</source>
        <translation>محدد</translation>
    </message>
    <message id="general_settings_saved">
        <source>General settings saved</source>
        <translation>تم حفظ الإعدادات العامة</translation>
    </message>
    <message id="locked">
        <source>Locked</source>
        <translation>مقفل</translation>
    </message>
    <message id="enter_pin_to_unlock">
        <source>Enter PIN to unlock</source>
        <translation>أدخل رمز PIN لإلغاء القفل</translation>
    </message>
    <message id="unlock">
        <source>Unlock</source>
        <translation>فتح القفل</translation>
    </message>
    <message id="retail_label">
        <source>Retail</source>
        <translation>التجزئة</translation>
    </message>
    <message id="wholesale_label">
        <source>Wholesale</source>
        <translation>الجملة</translation>
    </message>
    <message id="update_label">
        <source>Update</source>
        <translation>تحديث</translation>
    </message>
    <message id="cash_transaction_title">
        <source>Cash Transaction</source>
        <translation>حركة نقدية</translation>
    </message>
    <message id="cash_drop_label">
        <source>Cash Drop</source>
        <translation>سحب نقدي</translation>
    </message>
    <message id="cash_payout_label">
        <source>Cash Payout</source>
        <translation>صرف نقدي</translation>
    </message>
    <message id="enter_valid_amount">
        <source>Enter a valid amount</source>
        <translation>أدخل مبلغًا صالحًا</translation>
    </message>
    <message id="cash_drop_hint">
        <source>Cash taken out of the register for safekeeping</source>
        <translation>نقل النقد الزائد من الدرج إلى الخزنة</translation>
    </message>
    <message id="cash_payout_hint">
        <source>Cash paid out of the register for an expense</source>
        <translation>دفع مصروف من نقود الدرج</translation>
    </message>
    <message id="description_optional_label">
        <source>Description (optional)</source>
        <translation>الوصف (اختياري)</translation>
    </message>
    <message id="enter_weight_label">
        <source>Enter Weight</source>
        <translation>أدخل الوزن</translation>
    </message>
    <message id="shift_summary_title">
        <source>Shift Summary</source>
        <translation>ملخص الوردية</translation>
    </message>
    <message id="duration_label">
        <source>Duration</source>
        <translation>المدة</translation>
    </message>
    <message id="orders_count_label">
        <source>Orders</source>
        <translation>عدد الطلبات</translation>
    </message>
    <message id="opening_float_label">
        <source>Opening Float</source>
        <translation>المبلغ الافتتاحي</translation>
    </message>
    <message id="cash_sales_label">
        <source>Cash Sales</source>
        <translation>المبيعات النقدية</translation>
    </message>
    <message id="cash_refunds_label">
        <source>Cash Refunds</source>
        <translation>الاسترجاعات النقدية</translation>
    </message>
    <message id="cash_drops_label">
        <source>Cash Drops</source>
        <translation>السحوبات النقدية</translation>
    </message>
    <message id="cash_payouts_label">
        <source>Cash Payouts</source>
        <translation>المصروفات النقدية</translation>
    </message>
    <message id="expected_cash_label">
        <source>Expected Cash</source>
        <translation>النقد المتوقع</translation>
    </message>
    <message id="total_sales_label">
        <source>Total Sales</source>
        <translation>إجمالي المبيعات</translation>
    </message>
    <message id="by_payment_method_label">
        <source>By Payment Method</source>
        <translation>حسب طريقة الدفع</translation>
    </message>
    <message id="count_cash_drawer_label">
        <source>Count the Cash in the Drawer</source>
        <translation>عدّ نقود الدرج</translation>
    </message>
    <message id="notes_optional_hint">
        <source>Notes (optional)</source>
        <translation>ملاحظات (اختياري)</translation>
    </message>
    <message id="select_customer_title">
        <source>Select Customer</source>
        <translation>اختيار عميل</translation>
    </message>
    <message id="search_customer_hint">
        <source>Search by name or phone...</source>
        <translation>ابحث عن عميل...</translation>
    </message>
    <message id="new_customer_label">
        <source>New Customer</source>
        <translation>عميل جديد</translation>
    </message>
    <message id="add_new_customer_title">
        <source>Add New Customer</source>
        <translation>إضافة عميل جديد</translation>
    </message>
    <message id="phone_label">
        <source>Phone</source>
        <translation>الهاتف</translation>
    </message>
    <message id="no_phone">
        <source>No phone</source>
        <translation>لا يوجد رقم هاتف</translation>
    </message>
    <message id="new_user_label">
        <source>New User</source>
        <translation>مستخدم جديد</translation>
    </message>
    <message id="update_user_info">
        <source>Update the user's details</source>
        <translation>تحديث معلومات المستخدم</translation>
    </message>
    <message id="add_team_member">
        <source>Add a team member</source>
        <translation>إضافة عضو جديد إلى الفريق</translation>
    </message>
    <message id="full_name_label">
        <source>Full Name</source>
        <translation>الاسم الكامل</translation>
    </message>
    <message id="save_changes_label">
        <source>Save Changes</source>
        <translation>حفظ التغييرات</translation>
    </message>
    <message id="create_user_label">
        <source>Create User</source>
        <translation>إنشاء المستخدم</translation>
    </message>
    <message id="password_leave_blank">
        <source>Password (leave blank to keep it)</source>
        <translation>كلمة المرور (اتركها فارغة للإبقاء عليها)</translation>
    </message>
    <message id="pin_code_optional_label">
        <source>PIN Code (optional)</source>
        <translation>رمز PIN (اختياري)</translation>
    </message>
    <message id="pin_code_pos_helper">
        <source>4-digit PIN used to sign in at the register</source>
        <translation>يُستخدم لتسجيل الدخول السريع في نقطة البيع</translation>
    </message>
    <message id="at_least_one_name_required">
        <source>Enter at least one name</source>
        <translation>يلزم إدخال اسم واحد على الأقل</translation>
    </message>
    <message id="code_label">
        <source>Code</source>
        <translation>الرمز</translation>
    </message>
    <message id="none_option">
        <source>— None —</source>
        <translation>— لا شيء —</translation>
    </message>
    <message id="multiply_label">
        <source>Multiply</source>
        <translation>ضرب (×)</translation>
    </message>
    <message id="divide_label">
        <source>Divide</source>
        <translation>قسمة (÷)</translation>
    </message>
    <message id="value_label">
        <source>Value</source>
        <translation>القيمة</translation>
    </message>
    <message id="create_unit_label">
        <source>Create Unit</source>
        <translation>إنشاء الوحدة</translation>
    </message>
    <message id="code_required">
        <source>Code is required</source>
        <translation>الرمز مطلوب</translation>
    </message>
    <message id="branch_management">
        <source>Branch Management</source>
        <translation>إدارة الفرع</translation>
    </message>
    <message id="new_product">
        <source>New Product</source>
        <translation>منتج جديد</translation>
    </message>
    <message id="category_updated">
        <source>Category updated</source>
        <translation>تم تحديث الفئة بنجاح</translation>
    </message>
    <message id="category_created">
        <source>Category created</source>
        <translation>تم إنشاء الفئة بنجاح</translation>
    </message>
    <message id="category_deleted">
        <source>Category deleted</source>
        <translation>تم حذف الفئة</translation>
    </message>
    <message id="product_updated">
        <source>Product updated</source>
        <translation>تم تحديث المنتج بنجاح</translation>
    </message>
    <message id="product_created">
        <source>Product created</source>
        <translation>تم إنشاء المنتج بنجاح</translation>
    </message>
    <message id="product_deleted">
        <source>Product deleted</source>
        <translation>تم حذف المنتج بنجاح</translation>
    </message>
    <message id="unit_created">
        <source>Unit created</source>
        <translation>تم إنشاء الوحدة بنجاح</translation>
    </message>
    <message id="unit_updated">
        <source>Unit updated</source>
        <translation>تم تحديث الوحدة بنجاح</translation>
    </message>
    <message id="unit_deleted">
        <source>Unit deleted</source>
        <translation>تم حذف الوحدة</translation>
    </message>
    <message id="receipt_printed">
        <source>Receipt printed</source>
        <translation>تمت طباعة الإيصال</translation>
    </message>
    <message id="reference_copied">
        <source>Reference copied</source>
        <translation>تم نسخ المرجع</translation>
    </message>
    <message id="sku_copied">
        <source>SKU copied</source>
        <translation>تم نسخ SKU</translation>
    </message>
    <message id="converting_to_invoice">
        <source>Converting to invoice...</source>
        <translation>جار التحويل إلى فاتورة...</translation>
    </message>
    <message id="quote_deleted_snack">
        <source>Quote deleted</source>
        <translation>تم حذف عرض السعر</translation>
    </message>
    <message id="enter_valid_quantity">
        <source>Enter a valid quantity</source>
        <translation>أدخل كمية صالحة</translation>
    </message>
    <message id="saved_offline_title">
        <source>Saved Offline</source>
        <translation>تم الحفظ دون اتصال</translation>
    </message>
    <message id="you_are_offline">
        <source>You are offline</source>
        <translation>أنت غير متصل</translation>
    </message>
    <message id="unable_to_load">
        <source>Unable to load</source>
        <translation>تعذر تحميل البيانات</translation>
    </message>
    <message id="check_connection_hint">
        <source>Check your connection and try again.</source>
        <translation>تحقق من الاتصال ثم استخدم زر التحديث عند عودة الاتصال.</translation>
    </message>
    <message id="changes_queued_hint">
        <source>Your changes will sync automatically when the connection returns.</source>
        <translation>تغييراتك في قائمة الانتظار وستتم مزامنتها تلقائيًا عند الاتصال.</translation>
    </message>
    <message id="delete_category_title">
        <source>Delete Category</source>
        <translation>حذف الفئة</translation>
    </message>
    <message id="delete_unit_title">
        <source>Delete Unit</source>
        <translation>حذف الوحدة</translation>
    </message>
    <message id="cannot_be_undone">
        <source>This cannot be undone.</source>
        <translation>لا يمكن التراجع عن هذا الإجراء.</translation>
    </message>
    <message id="weighed">
        <source>Weighed</source>
        <translation>بالوزن</translation>
    </message>
    <message id="low_stock">
        <source>Low Stock</source>
        <translation>مخزون منخفض</translation>
    </message>
    <message id="out_of_stock">
        <source>Out of Stock</source>
        <translation>نفد المخزون</translation>
    </message>
    <message id="value">
        <source>Value</source>
        <translation>القيمة</translation>
    </message>
    <message id="synced">
        <source>Synced</source>
        <translation>متزامنة</translation>
    </message>
    <message id="pending">
        <source>Pending</source>
        <translation>قيد الانتظار</translation>
    </message>
    <message id="revenue">
        <source>Revenue</source>
        <translation>الإيرادات</translation>
    </message>
    <message id="accepted">
        <source>Accepted</source>
        <translation>مقبولة</translation>
    </message>
    <message id="expired">
        <source>Expired</source>
        <translation>منتهية الصلاحية</translation>
    </message>
    <message id="paid">
        <source>Paid</source>
        <translation>مدفوعة</translation>
    </message>
    <message id="unpaid">
        <source>Unpaid</source>
        <translation>غير مدفوعة</translation>
    </message>
    <message id="overdue">
        <source>Overdue</source>
        <translation>متأخرة</translation>
    </message>
    <message id="balance_stat">
        <source>Balance</source>
        <translation>الرصيد</translation>
    </message>
    <message id="total_shifts">
        <source>Total Shifts</source>
        <translation>إجمالي الورديات</translation>
    </message>
    <message id="open_stat">
        <source>Open</source>
        <translation>مفتوحة</translation>
    </message>
    <message id="closed_stat">
        <source>Closed</source>
        <translation>مغلقة</translation>
    </message>
    <message id="no_inventory">
        <source>No stock data</source>
        <translation>لا توجد بيانات مخزون</translation>
    </message>
    <message id="no_units_empty">
        <source>No units yet</source>
        <translation>لا توجد وحدات بعد — أنشئ وحدة للبدء</translation>
    </message>
    <message id="no_orders_found">
        <source>No orders found</source>
        <translation>لم يتم العثور على طلبات</translation>
    </message>
    <message id="no_matching_orders">
        <source>No matching orders</source>
        <translation>لا توجد طلبات مطابقة</translation>
    </message>
    <message id="no_matching_quotes">
        <source>No matching quotes</source>
        <translation>لا توجد عروض أسعار مطابقة</translation>
    </message>
    <message id="load_quotes_hint">
        <source>Refresh to load the quotes.</source>
        <translation>حمّل عروض الأسعار لعرضها</translation>
    </message>
    <message id="no_matching_invoices">
        <source>No matching invoices</source>
        <translation>لا توجد فواتير مطابقة</translation>
    </message>
    <message id="load_invoices_hint">
        <source>Refresh to load the invoices.</source>
        <translation>حمّل الفواتير لعرضها</translation>
    </message>
    <message id="no_shifts">
        <source>No shifts</source>
        <translation>لم يتم العثور على ورديات</translation>
    </message>
    <message id="copy_sku">
        <source>Copy SKU</source>
        <translation>نسخ SKU</translation>
    </message>
    <message id="view_shift_report">
        <source>View Shift Report</source>
        <translation>عرض تقرير الوردية</translation>
    </message>
    <message id="print_shift_report">
        <source>Print Shift Report</source>
        <translation>طباعة تقرير الوردية</translation>
    </message>
    <message id="record_payment_tip">
        <source>Record Payment</source>
        <translation>تسجيل دفعة</translation>
    </message>
    <message id="col_tax">
        <source>TAX</source>
        <translation>الضريبة</translation>
    </message>
    <message id="col_status">
        <source>STATUS</source>
        <translation>الحالة</translation>
    </message>
    <message id="col_actions">
        <source>ACTIONS</source>
        <translation>الإجراءات</translation>
    </message>
    <message id="col_products">
        <source>PRODUCTS</source>
        <translation>المنتجات</translation>
    </message>
    <message id="col_order">
        <source>ORDER</source>
        <translation>الطلب</translation>
    </message>
    <message id="col_items">
        <source>ITEMS</source>
        <translation>الأصناف</translation>
    </message>
    <message id="col_payment">
        <source>PAYMENT</source>
        <translation>الدفع</translation>
    </message>
    <message id="col_subtotal">
        <source>SUBTOTAL</source>
        <translation>المجموع الفرعي</translation>
    </message>
    <message id="col_total">
        <source>TOTAL</source>
        <translation>الإجمالي</translation>
    </message>
    <message id="col_date">
        <source>DATE</source>
        <translation>التاريخ</translation>
    </message>
    <message id="col_reference">
        <source>REFERENCE</source>
        <translation>المرجع</translation>
    </message>
    <message id="col_customer">
        <source>CUSTOMER</source>
        <translation>العميل</translation>
    </message>
    <message id="col_valid_until">
        <source>VALID UNTIL</source>
        <translation>صالح حتى</translation>
    </message>
    <message id="col_created">
        <source>CREATED</source>
        <translation>تاريخ الإنشاء</translation>
    </message>
    <message id="col_cashier">
        <source>CASHIER</source>
        <translation>أمين الصندوق</translation>
    </message>
    <message id="col_opened">
        <source>OPENED</source>
        <translation>وقت الفتح</translation>
    </message>
    <message id="col_closed_col">
        <source>CLOSED</source>
        <translation>وقت الإغلاق</translation>
    </message>
    <message id="col_opening">
        <source>OPENING</source>
        <translation>المبلغ الافتتاحي</translation>
    </message>
    <message id="col_expected">
        <source>EXPECTED</source>
        <translation>المتوقع</translation>
    </message>
    <message id="col_actual">
        <source>ACTUAL</source>
        <translation>الفعلي</translation>
    </message>
    <message id="col_diff">
        <source>DIFF.</source>
        <translation>الفرق</translation>
    </message>
    <message id="adjust_stock_type">
        <source>Adjustment Type</source>
        <translation>نوع التعديل</translation>
    </message>
    <message id="add_stock">
        <source>Add Stock</source>
        <translation>إضافة إلى المخزون</translation>
    </message>
    <message id="remove_stock">
        <source>Remove Stock</source>
        <translation>خصم من المخزون</translation>
    </message>
    <message id="set_stock">
        <source>Set Stock</source>
        <translation>تحديد المخزون</translation>
    </message>
    <message id="new_quantity">
        <source>New Quantity</source>
        <translation>الكمية الجديدة</translation>
    </message>
    <message id="apply">
        <source>Apply</source>
        <translation>تطبيق</translation>
    </message>
    <message id="units_suffix">
        <source>units</source>
        <translation>وحدات</translation>
    </message>
    <message id="balance_due">
        <source>Balance Due</source>
        <translation>الرصيد المستحق</translation>
    </message>
    <message id="enter_valid_amount_payment">
        <source>Enter a valid payment amount</source>
        <translation>يرجى إدخال مبلغ صالح</translation>
    </message>
    <message id="amount_exceeds_balance">
        <source>The amount exceeds the balance due</source>
        <translation>المبلغ يتجاوز الرصيد المستحق</translation>
    </message>
    <message id="record_btn">
        <source>Record</source>
        <translation>تسجيل</translation>
    </message>
    <message id="min_price">
        <source>Min. Price</source>
        <translation>السعر الأدنى</translation>
    </message>
    <message id="wholesale">
        <source>Wholesale</source>
        <translation>سعر الجملة</translation>
    </message>
    <message id="tax_rate">
        <source>Tax Rate</source>
        <translation>نسبة الضريبة</translation>
    </message>
    <message id="variants_label">
        <source>Variants</source>
        <translation>المتغيرات</translation>
    </message>
    <message id="items_label">
        <source>Items</source>
        <translation>الأصناف</translation>
    </message>
    <message id="managers_cannot_edit_owners">
        <source>Managers cannot edit owner accounts</source>
        <translation>لا يمكن للمديرين تعديل حسابات المالكين</translation>
    </message>
    <message id="reprint">
        <source>Reprint</source>
        <translation>إعادة الطباعة</translation>
    </message>
    <message id="payment_progress">
        <source>Payment Progress</source>
        <translation>تقدم الدفع</translation>
    </message>
    <message id="filter_draft">
        <source>Draft</source>
        <translation>مسودة</translation>
    </message>
    <message id="filter_sent">
        <source>Sent</source>
        <translation>مرسل</translation>
    </message>
    <message id="filter_accepted">
        <source>Accepted</source>
        <translation>مقبول</translation>
    </message>
    <message id="filter_converted">
        <source>Converted</source>
        <translation>محوّل</translation>
    </message>
    <message id="filter_rejected">
        <source>Rejected</source>
        <translation>مرفوض</translation>
    </message>
    <message id="filter_synced">
        <source>Synced</source>
        <translation>متزامنة</translation>
    </message>
    <message id="filter_pending">
        <source>Pending</source>
        <translation>قيد الانتظار</translation>
    </message>
    <message id="no_users_empty">
        <source>No users yet</source>
        <translation>لا يوجد مستخدمون بعد — أضف أعضاء الفريق</translation>
    </message>
    <message id="delete_user_title">
        <source>Delete User</source>
        <translation>حذف المستخدم</translation>
    </message>
    <message id="print_invoice_btn">
        <source>Print Invoice</source>
        <translation>طباعة الفاتورة</translation>
    </message>
    <message id="payment_of">
        <source>Payment of</source>
        <translation>دفع بمبلغ</translation>
    </message>
    <message id="recorded">
        <source>recorded</source>
        <translation>تم تسجيله</translation>
    </message>
    <message id="invoice_label">
        <source>Invoice</source>
        <translation>فاتورة</translation>
    </message>
    <message id="shift_report_label">
        <source>Shift Report</source>
        <translation>تقرير الوردية</translation>
    </message>
    <message id="stock_adjusted">
        <source>Stock adjusted</source>
        <translation>تم تعديل المخزون</translation>
    </message>
    <message id="current_stock">
        <source>Current Stock</source>
        <translation>المخزون الحالي</translation>
    </message>
    <message id="due">
        <source>Due</source>
        <translation>مستحق</translation>
    </message>
    <message id="sku_label">
        <source>SKU</source>
        <translation>SKU</translation>
    </message>
    <message id="back_to_pos">
        <source>Back to Sales</source>
        <translation>العودة إلى نقطة البيع</translation>
    </message>
    <message id="all_orders">
        <source>All Orders</source>
        <translation>كل الطلبات</translation>
    </message>
    <message id="filter_by">
        <source>Filter by</source>
        <translation>تصفية حسب</translation>
    </message>
    <message id="recent_transactions">
        <source>Recent Transactions</source>
        <translation>المعاملات الأخيرة</translation>
    </message>
    <message id="search_order_hint">
        <source>Search by reference...</source>
        <translation>ابحث عن طلب أو عميل…</translation>
    </message>
    <message id="avg_ticket">
        <source>Average Ticket</source>
        <translation>متوسط الطلب</translation>
    </message>
    <message id="shift_expected">
        <source>Expected</source>
        <translation>المتوقع</translation>
    </message>
    <message id="shift_in_register">
        <source>In Register</source>
        <translation>في الصندوق</translation>
    </message>
    <message id="reports_label">
        <source>Reports</source>
        <translation>التقارير</translation>
    </message>
    <message id="sidebar_views">
        <source>Views</source>
        <translation>طرق العرض</translation>
    </message>
    <message id="sidebar_period">
        <source>Period</source>
        <translation>الفترة</translation>
    </message>
    <message id="custom_range">
        <source>Custom Range</source>
        <translation>فترة مخصصة</translation>
    </message>
    <message id="report_tab_summary">
        <source>Summary</source>
        <translation>الملخص</translation>
    </message>
    <message id="report_tab_customers">
        <source>Customers</source>
        <translation>العملاء</translation>
    </message>
    <message id="report_tab_cashiers">
        <source>Cashiers</source>
        <translation>أمناء الصندوق</translation>
    </message>
    <message id="range_shift">
        <source>Current Shift</source>
        <translation>الوردية الحالية</translation>
    </message>
    <message id="range_today">
        <source>Today</source>
        <translation>اليوم</translation>
    </message>
    <message id="range_week">
        <source>This Week</source>
        <translation>هذا الأسبوع</translation>
    </message>
    <message id="range_month">
        <source>This Month</source>
        <translation>هذا الشهر</translation>
    </message>
    <message id="range_year">
        <source>This Year</source>
        <translation>هذه السنة</translation>
    </message>
    <message id="range_custom">
        <source>Custom</source>
        <translation>مخصصة</translation>
    </message>
    <message id="cashiers_label">
        <source>Cashiers</source>
        <translation>أمناء الصندوق</translation>
    </message>
    <message id="total_revenue">
        <source>Total Revenue</source>
        <translation>إجمالي الإيرادات</translation>
    </message>
    <message id="report_avg_order">
        <source>Average Order</source>
        <translation>متوسط الطلب</translation>
    </message>
    <message id="report_tax_collected">
        <source>Tax Collected</source>
        <translation>الضريبة المحصّلة</translation>
    </message>
    <message id="report_cash_due">
        <source>Amount Due</source>
        <translation>المستحق (نقدًا)</translation>
    </message>
    <message id="report_expected_cash">
        <source>Expected Cash</source>
        <translation>النقد المتوقع</translation>
    </message>
    <message id="report_opening_amount">
        <source>Opening Amount</source>
        <translation>المبلغ الافتتاحي</translation>
    </message>
    <message id="section_payment_breakdown">
        <source>Payment Breakdown</source>
        <translation>تفصيل المدفوعات</translation>
    </message>
    <message id="section_payment_distribution">
        <source>Payment Distribution</source>
        <translation>توزيع المدفوعات</translation>
    </message>
    <message id="section_perf_by_cashier">
        <source>Performance by Cashier</source>
        <translation>الأداء حسب أمين الصندوق</translation>
    </message>
    <message id="cheque_label">
        <source>Cheque</source>
        <translation>شيك</translation>
    </message>
    <message id="credit_label">
        <source>Credit</source>
        <translation>آجل</translation>
    </message>
    <message id="report_total_customers">
        <source>Total Customers</source>
        <translation>إجمالي العملاء</translation>
    </message>
    <message id="report_with_outstanding">
        <source>With a Balance Due</source>
        <translation>لديهم رصيد مستحق</translation>
    </message>
    <message id="report_total_due">
        <source>Total Due</source>
        <translation>إجمالي المستحق</translation>
    </message>
    <message id="report_avg_balance">
        <source>Average Balance</source>
        <translation>متوسط الرصيد</translation>
    </message>
    <message id="report_total_orders">
        <source>Total Orders</source>
        <translation>إجمالي الطلبات</translation>
    </message>
    <message id="no_cashier_data">
        <source>No cashier data for this period</source>
        <translation>لا توجد بيانات لأمناء الصندوق</translation>
    </message>
    <message id="no_outstanding_balances">
        <source>No outstanding balances</source>
        <translation>لا توجد أرصدة مستحقة</translation>
    </message>
    <message id="section_product_type">
        <source>Product Type</source>
        <translation>نوع المنتج</translation>
    </message>
    <message id="section_product_identity">
        <source>Product Identity</source>
        <translation>تعريف المنتج</translation>
    </message>
    <message id="section_scale_settings">
        <source>Scale Settings</source>
        <translation>إعدادات الميزان</translation>
    </message>
    <message id="section_translations">
        <source>Translations</source>
        <translation>الترجمات</translation>
    </message>
    <message id="section_product_image">
        <source>Product Image</source>
        <translation>صورة المنتج</translation>
    </message>
    <message id="section_classification">
        <source>Classification</source>
        <translation>التصنيف</translation>
    </message>
    <message id="section_product_purpose">
        <source>Product Use</source>
        <translation>استخدام المنتج</translation>
    </message>
    <message id="section_sales_channels">
        <source>Sales Channels</source>
        <translation>قنوات البيع</translation>
    </message>
    <message id="section_status_props">
        <source>Status &amp; Properties</source>
        <translation>الحالة والخصائص</translation>
    </message>
    <message id="section_tax_price_mode">
        <source>Tax &amp; Price Mode</source>
        <translation>الضريبة ونمط السعر</translation>
    </message>
    <message id="section_selling_price">
        <source>Selling Price</source>
        <translation>سعر البيع</translation>
    </message>
    <message id="section_cost_price">
        <source>Cost Price</source>
        <translation>سعر التكلفة</translation>
    </message>
    <message id="section_other_prices">
        <source>Other Prices</source>
        <translation>أسعار أخرى</translation>
    </message>
    <message id="section_margin_analysis">
        <source>Margin Analysis</source>
        <translation>تحليل الهامش</translation>
    </message>
    <message id="section_price_overview">
        <source>Price Overview</source>
        <translation>ملخص الأسعار</translation>
    </message>
    <message id="section_stock_levels">
        <source>Stock Levels</source>
        <translation>مستويات المخزون</translation>
    </message>
    <message id="section_reorder_settings">
        <source>Reorder Settings</source>
        <translation>إعدادات إعادة الطلب</translation>
    </message>
    <message id="section_inventory_info">
        <source>About Inventory</source>
        <translation>معلومات المخزون</translation>
    </message>
    <message id="label_product_name_req">
        <source>Product Name *</source>
        <translation>اسم المنتج *</translation>
    </message>
    <message id="hint_enter_product_name">
        <source>Enter the product name</source>
        <translation>أدخل اسم المنتج</translation>
    </message>
    <message id="label_sku_req">
        <source>SKU *</source>
        <translation>SKU *</translation>
    </message>
    <message id="hint_product_code">
        <source>Product code</source>
        <translation>رمز المنتج</translation>
    </message>
    <message id="hint_scan_or_enter">
        <source>Scan or enter a barcode</source>
        <translation>امسح أو أدخل</translation>
    </message>
    <message id="label_brand">
        <source>Brand</source>
        <translation>العلامة التجارية</translation>
    </message>
    <message id="hint_enter_brand">
        <source>Enter the brand</source>
        <translation>أدخل العلامة التجارية</translation>
    </message>
    <message id="label_sale_unit">
        <source>Sale Unit</source>
        <translation>وحدة البيع</translation>
    </message>
    <message id="label_purchase_unit">
        <source>Purchase Unit</source>
        <translation>وحدة الشراء</translation>
    </message>
    <message id="toggle_for_sale">
        <source>For Sale</source>
        <translation>للبيع</translation>
    </message>
    <message id="subtitle_for_sale">
        <source>This product can be sold</source>
        <translation>يمكن بيعه للعملاء</translation>
    </message>
    <message id="toggle_raw_material">
        <source>Raw Material</source>
        <translation>مادة خام</translation>
    </message>
    <message id="subtitle_raw_material">
        <source>Used to make other products</source>
        <translation>يُستخدم في الإنتاج</translation>
    </message>
    <message id="toggle_pos_channel">
        <source>Point of Sale</source>
        <translation>نقطة البيع</translation>
    </message>
    <message id="subtitle_available_pos">
        <source>Available at the register</source>
        <translation>متاح في نقطة البيع</translation>
    </message>
    <message id="toggle_website_channel">
        <source>Website</source>
        <translation>الموقع الإلكتروني</translation>
    </message>
    <message id="subtitle_available_online">
        <source>Available in the online shop</source>
        <translation>متاح في المتجر الإلكتروني</translation>
    </message>
    <message id="toggle_quotes_invoices">
        <source>Quotes &amp; Invoices</source>
        <translation>عروض الأسعار والفواتير</translation>
    </message>
    <message id="subtitle_available_docs">
        <source>Available on quotes and invoices</source>
        <translation>متاح في المستندات</translation>
    </message>
    <message id="toggle_stockable">
        <source>Stocked</source>
        <translation>يُدار في المخزون</translation>
    </message>
    <message id="subtitle_track_inventory">
        <source>Track the stock of this product</source>
        <translation>تتبع مستويات المخزون</translation>
    </message>
    <message id="subtitle_weighed_desc">
        <source>Sold by weight on a scale</source>
        <translation>يُباع بالوزن (كغ، غ…)</translation>
    </message>
    <message id="margin_brute">
        <source>Gross Margin</source>
        <translation>الهامش الإجمالي</translation>
    </message>
    <message id="margin_taux_marge">
        <source>Markup Rate</source>
        <translation>نسبة الهامش من التكلفة</translation>
    </message>
    <message id="margin_taux_marque">
        <source>Margin Rate</source>
        <translation>نسبة الهامش من سعر البيع</translation>
    </message>
    <message id="margin_coefficient">
        <source>Coefficient</source>
        <translation>المعامل</translation>
    </message>
    <message id="label_price_ht">
        <source>Price HT</source>
        <translation>السعر قبل الضريبة</translation>
    </message>
    <message id="label_price_ttc">
        <source>Price TTC</source>
        <translation>السعر شامل الضريبة</translation>
    </message>
    <message id="label_cost_ht">
        <source>Cost HT</source>
        <translation>التكلفة قبل الضريبة</translation>
    </message>
    <message id="label_cost_ttc">
        <source>Cost TTC</source>
        <translation>التكلفة شامل الضريبة</translation>
    </message>
    <message id="label_min_price">
        <source>Minimum Price</source>
        <translation>السعر الأدنى</translation>
    </message>
    <message id="label_wholesale_price">
        <source>Wholesale Price</source>
        <translation>سعر الجملة</translation>
    </message>
    <message id="label_plu_code">
        <source>PLU Code</source>
        <translation>رمز PLU</translation>
    </message>
    <message id="label_price_mode">
        <source>Price Mode</source>
        <translation>نمط السعر</translation>
    </message>
    <message id="label_tva_rate">
        <source>VAT Rate</source>
        <translation>نسبة الضريبة</translation>
    </message>
    <message id="label_minimum_stock">
        <source>Minimum Stock</source>
        <translation>الحد الأدنى للمخزون</translation>
    </message>
    <message id="label_maximum_stock">
        <source>Maximum Stock</source>
        <translation>الحد الأقصى للمخزون</translation>
    </message>
    <message id="label_reorder_point">
        <source>Reorder Point</source>
        <translation>نقطة إعادة الطلب</translation>
    </message>
    <message id="label_reorder_qty">
        <source>Reorder Quantity</source>
        <translation>كمية إعادة الطلب</translation>
    </message>
    <message id="add_variant">
        <source>Add Variant</source>
        <translation>إضافة متغير</translation>
    </message>
    <message id="product_variants_title">
        <source>Product Variants</source>
        <translation>متغيرات المنتج</translation>
    </message>
    <message id="no_variants_yet">
        <source>No variants yet</source>
        <translation>لا توجد متغيرات بعد</translation>
    </message>
    <message id="add_variants_hint">
        <source>Add variants such as sizes or colors.</source>
        <translation>أضف متغيرات مثل المقاس أو اللون أو النكهة</translation>
    </message>
    <message id="add_component">
        <source>Add Component</source>
        <translation>إضافة مكوّن</translation>
    </message>
    <message id="fill_in_details">
        <source>Fill in the details below</source>
        <translation>املأ البيانات أدناه</translation>
    </message>
    <message id="section_units">
        <source>Units</source>
        <translation>الوحدات</translation>
    </message>
    <message id="toggle_active">
        <source>Active</source>
        <translation>نشط</translation>
    </message>
    <message id="label_inactive">
        <source>Inactive</source>
        <translation>غير نشط</translation>
    </message>
    <message id="toggle_weighed">
        <source>Sold by Weight</source>
        <translation>بالوزن</translation>
    </message>
    <message id="label_barcode_field">
        <source>Barcode</source>
        <translation>الباركود</translation>
    </message>
    <message id="label_barcode_format">
        <source>Barcode Format</source>
        <translation>صيغة الباركود</translation>
    </message>
    <message id="no_category_option">
        <source>— No Category —</source>
        <translation>— بدون فئة —</translation>
    </message>
    <message id="add_bundle_hint">
        <source>Add the products that make up this bundle.</source>
        <translation>أضف منتجات إلى هذه الحزمة</translation>
    </message>
    <message id="label_create_product">
        <source>Create Product</source>
        <translation>إنشاء المنتج</translation>
    </message>
    <message id="inventory_info_bullets">
        <source>• Each sale takes its items out of stock.
• A refund puts its items back in stock.
• Use Adjust Stock to correct a count.
• Low stock shows when the level reaches the minimum.</source>
        <translation>• الحد الأدنى للمخزون: ينبّه عند انخفاض المخزون
• نقطة إعادة الطلب: تقترح إعادة الشراء
• كمية إعادة الطلب: الكمية المقترح طلبها
• الحد الأقصى للمخزون: يمنع الطلب الزائد</translation>
    </message>
    <message id="section_category_image">
        <source>Category Image</source>
        <translation>صورة الفئة</translation>
    </message>
    <message id="label_no_image">
        <source>No image</source>
        <translation>لا توجد صورة</translation>
    </message>
    <message id="section_category_name">
        <source>Category Name</source>
        <translation>اسم الفئة</translation>
    </message>
    <message id="section_parent_category">
        <source>Parent Category</source>
        <translation>الفئة الأم</translation>
    </message>
    <message id="section_status">
        <source>Status</source>
        <translation>الحالة</translation>
    </message>
    <message id="subtitle_category_active">
        <source>Show this category at the register</source>
        <translation>الفئة ظاهرة في الكتالوج</translation>
    </message>
    <message id="label_new_category">
        <source>New Category</source>
        <translation>فئة جديدة</translation>
    </message>
    <message id="label_name_arabic">
        <source>Name (Arabic)</source>
        <translation>الاسم (بالعربية)</translation>
    </message>
    <message id="label_name_english">
        <source>Name (English)</source>
        <translation>الاسم (بالإنجليزية)</translation>
    </message>
    <message id="label_name_french">
        <source>Name (French)</source>
        <translation>الاسم (بالفرنسية)</translation>
    </message>
    <message id="change_image">
        <source>Change Image</source>
        <translation>تغيير الصورة</translation>
    </message>
    <message id="edit_category">
        <source>Edit Category</source>
        <translation>تعديل الفئة</translation>
    </message>
    <message id="create_category">
        <source>Create Category</source>
        <translation>إنشاء الفئة</translation>
    </message>
    <message id="choose_image">
        <source>Choose Image</source>
        <translation>اختيار صورة</translation>
    </message>
    <message id="no_image_selected">
        <source>No image selected</source>
        <translation>لم يتم اختيار صورة</translation>
    </message>
    <message id="image_unavailable">
        <source>Image unavailable</source>
        <translation>الصورة غير متاحة</translation>
    </message>
    <message id="failed_to_load_image">
        <source>Failed to load the image</source>
        <translation>تعذر تحميل الصورة</translation>
    </message>
    <message id="price_below_cost_warning">
        <source>The selling price is below the cost price</source>
        <translation>⚠ سعر البيع أقل من التكلفة!</translation>
    </message>
    <message id="price_required">
        <source>Price is required</source>
        <translation>السعر مطلوب</translation>
    </message>
    <message id="invalid_price">
        <source>Invalid price</source>
        <translation>سعر غير صالح</translation>
    </message>
    <message id="product_name_required">
        <source>Product name is required</source>
        <translation>اسم المنتج مطلوب</translation>
    </message>
    <message id="sku_required">
        <source>SKU is required</source>
        <translation>رمز SKU مطلوب</translation>
    </message>
    <message id="settings_merchant_info">
        <source>Merchant Information</source>
        <translation>معلومات المتجر</translation>
    </message>
    <message id="settings_tax_config">
        <source>Tax Settings</source>
        <translation>إعدادات الضريبة</translation>
    </message>
    <message id="settings_receipt_format">
        <source>Receipt Format</source>
        <translation>تنسيق الإيصال</translation>
    </message>
    <message id="settings_display_options">
        <source>Display Options</source>
        <translation>خيارات العرض</translation>
    </message>
    <message id="settings_footer_msg_section">
        <source>Footer Message</source>
        <translation>رسالة أسفل الإيصال</translation>
    </message>
    <message id="label_business_name">
        <source>Business Name</source>
        <translation>اسم المتجر *</translation>
    </message>
    <message id="hint_business_name">
        <source>Kortiva Shop</source>
        <translation>Kortiva Shop</translation>
    </message>
    <message id="label_address">
        <source>Address</source>
        <translation>العنوان</translation>
    </message>
    <message id="hint_address">
        <source>Street, city</source>
        <translation>123 الشارع الرئيسي، الدار البيضاء</translation>
    </message>
    <message id="label_phone">
        <source>Phone</source>
        <translation>الهاتف</translation>
    </message>
    <message id="label_email_field">
        <source>Email</source>
        <translation>البريد الإلكتروني</translation>
    </message>
    <message id="hint_contact_email">
        <source>contact@myshop.ma</source>
        <translation>contact@myshop.ma</translation>
    </message>
    <message id="label_website_field">
        <source>Website</source>
        <translation>الموقع الإلكتروني</translation>
    </message>
    <message id="hint_website">
        <source>www.myshop.ma</source>
        <translation>www.myshop.ma</translation>
    </message>
    <message id="label_tax_id_ice">
        <source>Tax ID / ICE</source>
        <translation>المعرّف الضريبي / ICE</translation>
    </message>
    <message id="hint_ice_number">
        <source>e.g. 001234567890123</source>
        <translation>مثال: 001234567890123</translation>
    </message>
    <message id="label_tax_label_field">
        <source>Tax Label</source>
        <translation>تسمية الضريبة</translation>
    </message>
    <message id="hint_tax_label_text">
        <source>e.g. VAT</source>
        <translation>الضريبة / TVA / VAT</translation>
    </message>
    <message id="rate_percent">
        <source>Rate (%)</source>
        <translation>النسبة (%)</translation>
    </message>
    <message id="settings_show_tax_breakdown_title">
        <source>Show Tax Breakdown</source>
        <translation>إظهار تفاصيل الضريبة على الإيصال</translation>
    </message>
    <message id="subtitle_show_tax_line">
        <source>Print the tax line on the receipt</source>
        <translation>يطبع سطر الضريبة (مثلًا TVA 20%: 7.67 DH)</translation>
    </message>
    <message id="label_paper_size">
        <source>Paper Size</source>
        <translation>مقاس الورق الافتراضي</translation>
    </message>
    <message id="settings_show_order_num_title">
        <source>Show Order Number</source>
        <translation>إظهار رقم الطلب</translation>
    </message>
    <message id="subtitle_show_order_ref">
        <source>Print the order reference on the receipt</source>
        <translation>يطبع المرجع #ORDER-001 على الإيصال</translation>
    </message>
    <message id="settings_show_datetime_title">
        <source>Show Date and Time</source>
        <translation>إظهار التاريخ والوقت</translation>
    </message>
    <message id="subtitle_show_datetime">
        <source>Print the date and time of the sale</source>
        <translation>يطبع تاريخ المعاملة ووقتها</translation>
    </message>
    <message id="settings_show_barcode_title">
        <source>Show Barcode</source>
        <translation>إظهار الباركود / رمز QR</translation>
    </message>
    <message id="subtitle_show_qr">
        <source>Print a QR code with the order reference</source>
        <translation>يطبع رمزًا قابلًا للمسح في الأسفل (A4/A5 فقط)</translation>
    </message>
    <message id="hint_footer_message">
        <source>Thank you for your visit!</source>
        <translation>شكرًا لكم! نرحب بعودتكم…</translation>
    </message>
    <message id="label_preview">
        <source>Preview</source>
        <translation>معاينة</translation>
    </message>
    <message id="label_test_print">
        <source>Test Print</source>
        <translation>طباعة تجريبية</translation>
    </message>
    <message id="settings_printer_profiles">
        <source>Printer Profiles</source>
        <translation>ملفات الطابعات</translation>
    </message>
    <message id="label_add_profile">
        <source>Add Profile</source>
        <translation>إضافة ملف</translation>
    </message>
    <message id="settings_discover_printers">
        <source>Discover Printers</source>
        <translation>اكتشاف الطابعات</translation>
    </message>
    <message id="label_scan_network">
        <source>Scan Network</source>
        <translation>فحص الشبكة</translation>
    </message>
    <message id="label_scan_bluetooth">
        <source>Scan Bluetooth</source>
        <translation>فحص البلوتوث</translation>
    </message>
    <message id="label_remove_logo">
        <source>Remove Logo</source>
        <translation>إزالة</translation>
    </message>
    <message id="no_logo">
        <source>No logo</source>
        <translation>لا يوجد شعار</translation>
    </message>
    <message id="show_label">
        <source>Show</source>
        <translation>إظهار</translation>
    </message>
    <message id="tax_disabled_message">
        <source>Tax is turned off: receipts show no tax line.</source>
        <translation>الضريبة معطّلة — لن تظهر أي أسطر ضريبية على الإيصالات.</translation>
    </message>
    <message id="pos_settings_title">
        <source>POS Settings</source>
        <translation>إعدادات نقطة البيع</translation>
    </message>
    <message id="connect_label">
        <source>Connect</source>
        <translation>اتصال</translation>
    </message>
    <message id="shift_summary_tab">
        <source>Summary</source>
        <translation>الملخص</translation>
    </message>
    <message id="shift_details_tab">
        <source>Details</source>
        <translation>التفاصيل</translation>
    </message>
    <message id="transactions_label">
        <source>Transactions</source>
        <translation>الحركات</translation>
    </message>
    <message id="orders_summary">
        <source>Orders Summary</source>
        <translation>ملخص الطلبات</translation>
    </message>
    <message id="cash_orders">
        <source>Cash Orders</source>
        <translation>طلبات نقدية</translation>
    </message>
    <message id="card_orders">
        <source>Card Orders</source>
        <translation>طلبات بالبطاقة</translation>
    </message>
    <message id="total_collected">
        <source>Total Collected</source>
        <translation>إجمالي المحصّل</translation>
    </message>
    <message id="cash_drawer_label">
        <source>Cash Drawer</source>
        <translation>درج النقود</translation>
    </message>
    <message id="actual_cash_counted">
        <source>Actual Cash Counted</source>
        <translation>النقد المعدود فعليًا</translation>
    </message>
    <message id="refunds_label">
        <source>Refunds</source>
        <translation>الاسترجاعات</translation>
    </message>
    <message id="cash_transactions_label">
        <source>Cash Transactions</source>
        <translation>الحركات النقدية</translation>
    </message>
    <message id="orders_during_shift">
        <source>Orders During the Shift</source>
        <translation>الطلبات خلال الوردية</translation>
    </message>
    <message id="cash_drawer_summary">
        <source>Cash Drawer Summary</source>
        <translation>ملخص درج النقود</translation>
    </message>
    <message id="payment_methods">
        <source>Payment Methods</source>
        <translation>طرق الدفع</translation>
    </message>
    <message id="col_supplier">
        <source>SUPPLIER</source>
        <translation>المورد</translation>
    </message>
    <message id="col_due">
        <source>DUE</source>
        <translation>المستحق</translation>
    </message>
    <message id="delete_purchase_order">
        <source>Delete Purchase Order</source>
        <translation>حذف أمر الشراء</translation>
    </message>
    <message id="delete_po_word">
        <source>Delete this purchase order?</source>
        <translation>حذف</translation>
    </message>
    <message id="no_matching_po">
        <source>No matching purchase orders</source>
        <translation>لا توجد أوامر شراء مطابقة</translation>
    </message>
    <message id="section_outstanding_balances">
        <source>Outstanding Balances</source>
        <translation>الأرصدة المستحقة</translation>
    </message>
    <message id="print_label">
        <source>Print</source>
        <translation>طباعة</translation>
    </message>
    <message id="print_report">
        <source>Print Report</source>
        <translation>طباعة التقرير</translation>
    </message>
    <message id="delete_profile">
        <source>Delete Profile</source>
        <translation>حذف الملف؟</translation>
    </message>
    <message id="delete_scale_profile">
        <source>Delete Scale Profile</source>
        <translation>حذف ملف الميزان؟</translation>
    </message>
    <message id="receipt_preview">
        <source>Receipt Preview</source>
        <translation>معاينة الإيصال</translation>
    </message>
    <message id="label_scan_lan">
        <source>Scan LAN</source>
        <translation>فحص الشبكة المحلية</translation>
    </message>
    <message id="label_add_scale">
        <source>Add Scale</source>
        <translation>إضافة ميزان</translation>
    </message>
    <message id="settings_scale_profiles">
        <source>Scale Profiles</source>
        <translation>ملفات الموازين</translation>
    </message>
    <message id="settings_discover_scales">
        <source>Discover Scales</source>
        <translation>اكتشاف الموازين</translation>
    </message>
    <message id="settings_plu_sync">
        <source>PLU Sync</source>
        <translation>مزامنة PLU</translation>
    </message>
    <message id="peripheral_devices">
        <source>Peripheral Devices</source>
        <translation>الأجهزة الطرفية</translation>
    </message>
    <message id="title_barcode_scanner">
        <source>Barcode Scanner</source>
        <translation>قارئ الباركود</translation>
    </message>
    <message id="subtitle_barcode_scanner">
        <source>USB or Bluetooth scanner in keyboard mode</source>
        <translation>قبول الإدخال من قارئ USB HID</translation>
    </message>
    <message id="title_cash_drawer">
        <source>Cash Drawer</source>
        <translation>درج النقود</translation>
    </message>
    <message id="subtitle_cash_drawer">
        <source>Opened through the receipt printer</source>
        <translation>فتح الدرج تلقائيًا بعد البيع</translation>
    </message>
    <message id="title_scale_integration">
        <source>Scale Integration</source>
        <translation>ربط الميزان</translation>
    </message>
    <message id="subtitle_scale_integration">
        <source>Read weights and send PLUs to scales</source>
        <translation>قراءة الوزن مباشرة من الميزان المتصل</translation>
    </message>
    <message id="title_customer_display">
        <source>Customer Display</source>
        <translation>شاشة العميل</translation>
    </message>
    <message id="subtitle_customer_display">
        <source>Show the cart to the customer</source>
        <translation>عرض إجمالي الطلب على شاشة العميل</translation>
    </message>
    <message id="label_pushing">
        <source>Sending...</source>
        <translation>جار الإرسال…</translation>
    </message>
    <message id="label_push_to_scale">
        <source>Send to Scale</source>
        <translation>إرسال إلى الميزان</translation>
    </message>
    <message id="label_reading">
        <source>Reading...</source>
        <translation>جار القراءة…</translation>
    </message>
    <message id="label_import_from_scale">
        <source>Import from Scale</source>
        <translation>استيراد من الميزان</translation>
    </message>
    <message id="no_terminal_registered">
        <source>No terminal registered</source>
        <translation>لا يوجد جهاز مسجل</translation>
    </message>
    <message id="label_save_logo">
        <source>Save Logo</source>
        <translation>حفظ الشعار</translation>
    </message>
    <message id="label_added">
        <source>Added</source>
        <translation>مضاف</translation>
    </message>
    <message id="label_add">
        <source>Add</source>
        <translation>إضافة</translation>
    </message>
    <message id="save_changes">
        <source>Save Changes</source>
        <translation>حفظ التغييرات</translation>
    </message>
    <message id="label_create_profile">
        <source>Create Profile</source>
        <translation>إنشاء الملف</translation>
    </message>
    <message id="select_logo_image">
        <source>Select a logo image</source>
        <translation>اختيار صورة الشعار</translation>
    </message>
    <message id="device_information">
        <source>Device Information</source>
        <translation>معلومات الجهاز</translation>
    </message>
    <message id="connection_information">
        <source>Connection Information</source>
        <translation>معلومات الاتصال</translation>
    </message>
    <message id="branch_logo_title">
        <source>Branch Logo</source>
        <translation>شعار الفرع</translation>
    </message>
    <message id="info_device_name">
        <source>Device Name</source>
        <translation>اسم الجهاز</translation>
    </message>
    <message id="info_terminal_id">
        <source>Terminal ID</source>
        <translation>معرّف الجهاز</translation>
    </message>
    <message id="info_business_type">
        <source>Business Type</source>
        <translation>نوع النشاط</translation>
    </message>
    <message id="info_tenant_id">
        <source>Tenant ID</source>
        <translation>معرّف المؤسسة</translation>
    </message>
    <message id="info_branch_id">
        <source>Branch ID</source>
        <translation>معرّف الفرع</translation>
    </message>
    <message id="receipt_logo_subtitle">
        <source>Printed at the top of every receipt</source>
        <translation>الشعار الافتراضي المطبوع على الإيصالات والفواتير وعروض الأسعار.</translation>
    </message>
    <message id="label_upload_logo_full">
        <source>Upload Logo</source>
        <translation>رفع الشعار</translation>
    </message>
    <message id="hint_search_plu">
        <source>Search PLU...</source>
        <translation>ابحث برقم PLU أو بالاسم…</translation>
    </message>
    <message id="edit_printer_profile">
        <source>Edit Printer Profile</source>
        <translation>تعديل ملف الطابعة</translation>
    </message>
    <message id="new_printer_profile">
        <source>New Printer Profile</source>
        <translation>ملف طابعة جديد</translation>
    </message>
    <message id="label_profile_name">
        <source>Profile Name</source>
        <translation>اسم الملف</translation>
    </message>
    <message id="hint_profile_name">
        <source>e.g. Counter printer</source>
        <translation>مثال: إيصال الصندوق، المطبخ، الإدارة…</translation>
    </message>
    <message id="label_paper_format">
        <source>Paper Format</source>
        <translation>مقاس الورق</translation>
    </message>
    <message id="label_connection_type">
        <source>Connection Type</source>
        <translation>نوع الاتصال</translation>
    </message>
    <message id="conn_installed">
        <source>Installed Printer</source>
        <translation>مثبّتة</translation>
    </message>
    <message id="conn_network_direct">
        <source>Network (Direct IP)</source>
        <translation>شبكة مباشرة</translation>
    </message>
    <message id="conn_print_server">
        <source>Print Server</source>
        <translation>خادم الطباعة</translation>
    </message>
    <message id="conn_bluetooth">
        <source>Bluetooth</source>
        <translation>بلوتوث</translation>
    </message>
    <message id="no_installed_printers">
        <source>No installed printers found</source>
        <translation>لم يتم العثور على طابعات مثبّتة</translation>
    </message>
    <message id="label_default">
        <source>Default</source>
        <translation>افتراضية</translation>
    </message>
    <message id="label_select_os_printer">
        <source>Select a System Printer</source>
        <translation>اختر طابعة من النظام</translation>
    </message>
    <message id="label_printer_ip">
        <source>Printer IP Address</source>
        <translation>عنوان IP للطابعة</translation>
    </message>
    <message id="label_port_printer">
        <source>Port</source>
        <translation>المنفذ (الافتراضي: 9100)</translation>
    </message>
    <message id="label_print_server_path">
        <source>Print Server Path</source>
        <translation>مسار خادم الطباعة</translation>
    </message>
    <message id="label_bluetooth_mac">
        <source>Bluetooth MAC Address</source>
        <translation>عنوان MAC للبلوتوث</translation>
    </message>
    <message id="edit_scale_profile">
        <source>Edit Scale Profile</source>
        <translation>تعديل ملف الميزان</translation>
    </message>
    <message id="new_scale_profile">
        <source>New Scale Profile</source>
        <translation>ملف ميزان جديد</translation>
    </message>
    <message id="label_scale_name">
        <source>Scale Name</source>
        <translation>اسم الميزان</translation>
    </message>
    <message id="hint_scale_name">
        <source>e.g. Counter scale</source>
        <translation>مثال: المأكولات الجاهزة، الجزارة، الخضر والفواكه…</translation>
    </message>
    <message id="label_plu_sync_protocol">
        <source>PLU Sync Protocol</source>
        <translation>بروتوكول مزامنة PLU</translation>
    </message>
    <message id="conn_embedded_barcode">
        <source>Embedded Barcode</source>
        <translation>باركود مدمج</translation>
    </message>
    <message id="conn_network_tcp">
        <source>Network (TCP)</source>
        <translation>شبكة TCP</translation>
    </message>
    <message id="conn_serial_com">
        <source>Serial (COM)</source>
        <translation>منفذ تسلسلي (COM)</translation>
    </message>
    <message id="label_ean_barcode_structure">
        <source>EAN Barcode Structure</source>
        <translation>بنية باركود EAN</translation>
    </message>
    <message id="label_weight">
        <source>Weight</source>
        <translation>الوزن</translation>
    </message>
    <message id="label_price">
        <source>Price</source>
        <translation>السعر</translation>
    </message>
    <message id="label_prefix">
        <source>Prefix</source>
        <translation>البادئة</translation>
    </message>
    <message id="label_total_length">
        <source>Total Length</source>
        <translation>الطول الكلي</translation>
    </message>
    <message id="label_decimals">
        <source>Decimals</source>
        <translation>المنازل العشرية</translation>
    </message>
    <message id="label_plu_start">
        <source>PLU Start</source>
        <translation>بداية PLU (ابتداءً من 0)</translation>
    </message>
    <message id="label_plu_length">
        <source>PLU Length</source>
        <translation>طول PLU</translation>
    </message>
    <message id="label_value_start">
        <source>Value Start</source>
        <translation>بداية القيمة</translation>
    </message>
    <message id="label_value_length">
        <source>Value Length</source>
        <translation>طول القيمة</translation>
    </message>
    <message id="label_create_scale">
        <source>Create Scale</source>
        <translation>إنشاء الميزان</translation>
    </message>
    <message id="label_scale_ip">
        <source>Scale IP Address</source>
        <translation>عنوان IP للميزان</translation>
    </message>
    <message id="label_port_scale">
        <source>Port</source>
        <translation>المنفذ (الافتراضي: 8000)</translation>
    </message>
    <message id="label_com_port">
        <source>COM Port</source>
        <translation>منفذ COM</translation>
    </message>
    <message id="label_baud_rate">
        <source>Baud Rate</source>
        <translation>معدل الباود (الافتراضي: 9600)</translation>
    </message>
    <message id="doc_invoice">
        <source>INVOICE</source>
        <translation>فاتورة</translation>
    </message>
    <message id="doc_quote">
        <source>QUOTE</source>
        <translation>عرض سعر</translation>
    </message>
    <message id="doc_purchase_order">
        <source>PURCHASE ORDER</source>
        <translation>أمر شراء</translation>
    </message>
    <message id="doc_shift_report">
        <source>SHIFT REPORT</source>
        <translation>تقرير الوردية</translation>
    </message>
    <message id="doc_shift_open">
        <source>OPEN</source>
        <translation>مفتوحة</translation>
    </message>
    <message id="doc_shift_closed">
        <source>CLOSED</source>
        <translation>مغلقة</translation>
    </message>
    <message id="doc_invoice_num">
        <source>Invoice #</source>
        <translation>فاتورة #</translation>
    </message>
    <message id="doc_quote_num">
        <source>Quote #</source>
        <translation>عرض #</translation>
    </message>
    <message id="doc_po_num">
        <source>PO #</source>
        <translation>طلبية #</translation>
    </message>
    <message id="doc_order">
        <source>Order</source>
        <translation>الطلب</translation>
    </message>
    <message id="doc_date">
        <source>Date</source>
        <translation>التاريخ</translation>
    </message>
    <message id="doc_due_date">
        <source>Due Date</source>
        <translation>تاريخ الاستحقاق</translation>
    </message>
    <message id="doc_valid_until">
        <source>Valid Until</source>
        <translation>صالح حتى</translation>
    </message>
    <message id="doc_customer">
        <source>Customer</source>
        <translation>العميل</translation>
    </message>
    <message id="doc_supplier">
        <source>Supplier</source>
        <translation>المورد</translation>
    </message>
    <message id="doc_status">
        <source>Status</source>
        <translation>الحالة</translation>
    </message>
    <message id="doc_payment">
        <source>Payment</source>
        <translation>الدفع</translation>
    </message>
    <message id="doc_expected">
        <source>Expected</source>
        <translation>التسليم المتوقع</translation>
    </message>
    <message id="doc_expected_delivery">
        <source>Expected Delivery</source>
        <translation>التسليم المتوقع</translation>
    </message>
    <message id="doc_cashier">
        <source>Cashier</source>
        <translation>أمين الصندوق</translation>
    </message>
    <message id="doc_opened">
        <source>Opened</source>
        <translation>وقت الفتح</translation>
    </message>
    <message id="doc_closed">
        <source>Closed</source>
        <translation>وقت الإغلاق</translation>
    </message>
    <message id="doc_duration">
        <source>Duration</source>
        <translation>المدة</translation>
    </message>
    <message id="doc_still_active">
        <source>Still Active</source>
        <translation>لا تزال مفتوحة</translation>
    </message>
    <message id="doc_item">
        <source>ITEM</source>
        <translation>الصنف</translation>
    </message>
    <message id="doc_items">
        <source>ITEMS</source>
        <translation>الأصناف</translation>
    </message>
    <message id="doc_product">
        <source>PRODUCT</source>
        <translation>المنتج</translation>
    </message>
    <message id="doc_qty">
        <source>QTY</source>
        <translation>الكمية</translation>
    </message>
    <message id="doc_unit_price">
        <source>UNIT PRICE</source>
        <translation>سعر الوحدة</translation>
    </message>
    <message id="doc_sku">
        <source>SKU</source>
        <translation>SKU</translation>
    </message>
    <message id="doc_ordered">
        <source>ORDERED</source>
        <translation>المطلوب</translation>
    </message>
    <message id="doc_received">
        <source>RECEIVED</source>
        <translation>المستلم</translation>
    </message>
    <message id="doc_cost">
        <source>COST</source>
        <translation>التكلفة</translation>
    </message>
    <message id="doc_col_date">
        <source>DATE</source>
        <translation>التاريخ</translation>
    </message>
    <message id="doc_col_method">
        <source>METHOD</source>
        <translation>الطريقة</translation>
    </message>
    <message id="doc_col_amount">
        <source>AMOUNT</source>
        <translation>المبلغ</translation>
    </message>
    <message id="doc_col_reference">
        <source>REFERENCE</source>
        <translation>المرجع</translation>
    </message>
    <message id="doc_col_pm">
        <source>PAYMENT METHOD</source>
        <translation>طريقة الدفع</translation>
    </message>
    <message id="doc_col_type">
        <source>TYPE</source>
        <translation>النوع</translation>
    </message>
    <message id="doc_col_description">
        <source>DESCRIPTION</source>
        <translation>الوصف</translation>
    </message>
    <message id="doc_col_time">
        <source>TIME</source>
        <translation>الوقت</translation>
    </message>
    <message id="doc_col_ref">
        <source>REF</source>
        <translation>المرجع</translation>
    </message>
    <message id="doc_col_payment">
        <source>PAYMENT</source>
        <translation>الدفع</translation>
    </message>
    <message id="doc_subtotal">
        <source>SUBTOTAL</source>
        <translation>المجموع الفرعي</translation>
    </message>
    <message id="doc_subtotal_ht">
        <source>Subtotal HT</source>
        <translation>قبل الضريبة</translation>
    </message>
    <message id="doc_tva">
        <source>TVA</source>
        <translation>الضريبة</translation>
    </message>
    <message id="doc_tax">
        <source>TAX</source>
        <translation>الضريبة</translation>
    </message>
    <message id="doc_discount">
        <source>DISCOUNT</source>
        <translation>الخصم</translation>
    </message>
    <message id="doc_discount_item">
        <source>Discount</source>
        <translation>خصم</translation>
    </message>
    <message id="doc_shipping">
        <source>SHIPPING</source>
        <translation>الشحن</translation>
    </message>
    <message id="doc_total_ttc">
        <source>TOTAL TTC</source>
        <translation>الإجمالي شامل الضريبة</translation>
    </message>
    <message id="doc_total">
        <source>TOTAL</source>
        <translation>الإجمالي</translation>
    </message>
    <message id="doc_paid">
        <source>PAID</source>
        <translation>المدفوع</translation>
    </message>
    <message id="doc_balance_due">
        <source>BALANCE DUE</source>
        <translation>الرصيد المستحق</translation>
    </message>
    <message id="doc_due">
        <source>DUE</source>
        <translation>المتبقي</translation>
    </message>
    <message id="doc_notes">
        <source>Notes</source>
        <translation>ملاحظات</translation>
    </message>
    <message id="doc_terms">
        <source>Terms</source>
        <translation>الشروط</translation>
    </message>
    <message id="doc_terms_conditions">
        <source>TERMS &amp; CONDITIONS</source>
        <translation>الشروط والأحكام</translation>
    </message>
    <message id="doc_payments">
        <source>Payments</source>
        <translation>المدفوعات</translation>
    </message>
    <message id="doc_thank_you">
        <source>Thank You!</source>
        <translation>شكرًا لكم!</translation>
    </message>
    <message id="doc_thank_you_business">
        <source>Thank you for your business!</source>
        <translation>شكرًا لتعاملكم معنا!</translation>
    </message>
    <message id="doc_thank_you_pos">
        <source>Thank you — Kortiva POS</source>
        <translation>شكراً — Kortiva POS</translation>
    </message>
    <message id="doc_opening_amount">
        <source>Opening Amount</source>
        <translation>المبلغ الافتتاحي</translation>
    </message>
    <message id="doc_total_orders">
        <source>Total Orders</source>
        <translation>إجمالي الطلبات</translation>
    </message>
    <message id="doc_transactions">
        <source>Transactions</source>
        <translation>الحركات</translation>
    </message>
    <message id="doc_total_sales">
        <source>Total Sales</source>
        <translation>إجمالي المبيعات</translation>
    </message>
    <message id="doc_payment_methods">
        <source>PAYMENT METHODS</source>
        <translation>طرق الدفع</translation>
    </message>
    <message id="doc_method">
        <source>Method</source>
        <translation>الطريقة</translation>
    </message>
    <message id="doc_total_collected">
        <source>TOTAL COLLECTED</source>
        <translation>إجمالي المحصّل</translation>
    </message>
    <message id="doc_cheque_details">
        <source>CHEQUE DETAILS</source>
        <translation>تفاصيل الشيكات</translation>
    </message>
    <message id="doc_cash_drawer">
        <source>CASH DRAWER</source>
        <translation>درج النقود</translation>
    </message>
    <message id="doc_cash_sales">
        <source>Cash Sales</source>
        <translation>المبيعات النقدية</translation>
    </message>
    <message id="doc_cash_refunds">
        <source>Cash Refunds</source>
        <translation>الاسترجاعات النقدية</translation>
    </message>
    <message id="doc_cash_drops">
        <source>Cash Drops</source>
        <translation>السحوبات النقدية</translation>
    </message>
    <message id="doc_cash_payouts">
        <source>Cash Payouts</source>
        <translation>المصروفات النقدية</translation>
    </message>
    <message id="doc_expected_cash">
        <source>Expected Cash</source>
        <translation>النقد المتوقع</translation>
    </message>
    <message id="doc_actual_cash">
        <source>Actual Cash</source>
        <translation>النقد الفعلي</translation>
    </message>
    <message id="doc_actual_cash_counted">
        <source>Actual Cash Counted</source>
        <translation>النقد المعدود فعليًا</translation>
    </message>
    <message id="doc_difference">
        <source>Difference</source>
        <translation>الفرق</translation>
    </message>
    <message id="doc_in_register">
        <source>IN REGISTER</source>
        <translation>في الصندوق</translation>
    </message>
    <message id="doc_expected_cash_card">
        <source>EXPECTED CASH</source>
        <translation>النقد المتوقع</translation>
    </message>
    <message id="doc_total_sales_card">
        <source>TOTAL SALES</source>
        <translation>إجمالي المبيعات</translation>
    </message>
    <message id="doc_difference_card">
        <source>DIFFERENCE</source>
        <translation>الفرق</translation>
    </message>
    <message id="doc_cash_transactions">
        <source>Cash Transactions</source>
        <translation>الحركات النقدية</translation>
    </message>
    <message id="doc_sales_summary">
        <source>SALES SUMMARY</source>
        <translation>ملخص المبيعات</translation>
    </message>
    <message id="doc_payment_breakdown">
        <source>PAYMENT BREAKDOWN</source>
        <translation>توزيع المدفوعات</translation>
    </message>
    <message id="doc_cash_details">
        <source>CASH DETAILS</source>
        <translation>تفاصيل النقد</translation>
    </message>
    <message id="doc_orders_summary">
        <source>ORDERS SUMMARY</source>
        <translation>ملخص الطلبات</translation>
    </message>
    <message id="doc_invoice_num_short">
        <source>Inv#</source>
        <translation>فاتورة #</translation>
    </message>
    <message id="doc_quote_num_short">
        <source>Quote#</source>
        <translation>عرض #</translation>
    </message>
    <message id="doc_po_num_short">
        <source>PO#</source>
        <translation>طلبية #</translation>
    </message>
    <message id="doc_due_short">
        <source>Due</source>
        <translation>الاستحقاق</translation>
    </message>
    <message id="doc_valid_short">
        <source>Valid</source>
        <translation>صالح حتى</translation>
    </message>
    <message id="doc_orders">
        <source>Orders</source>
        <translation>الطلبات</translation>
    </message>
    <message id="doc_item_count">
        <source>Items</source>
        <translation>عدد الأصناف</translation>
    </message>
    <message id="damage_title">
        <source>Kortiva POS cannot start: local data is damaged</source>
        <translation>لا يمكن تشغيل Kortiva POS: بيانات محلية تالفة</translation>
    </message>
    <message id="damage_nothing_replaced">
        <source>No file was replaced or deleted.</source>
        <translation>لم يتم استبدال أي ملف أو حذفه.</translation>
    </message>
    <message id="damage_store">
        <source>The encrypted store (terminal configuration and API token, users, receipt and printer settings)</source>
        <translation>المخزن المشفر (إعدادات الجهاز ورمز API، المستخدمون، إعدادات الإيصالات والطابعات)</translation>
    </message>
    <message id="damage_database">
        <source>The local database (catalogue, customers, sales and register shifts)</source>
        <translation>قاعدة البيانات المحلية (الكتالوج، العملاء، المبيعات وورديات الصندوق)</translation>
    </message>
    <message id="damage_store_damaged">
        <source>The store file is damaged, or was sealed with another key.</source>
        <translation>ملف المخزن تالف، أو تم ختمه بمفتاح آخر.</translation>
    </message>
    <message id="damage_store_key_missing">
        <source>The store's key file is missing.</source>
        <translation>ملف مفتاح المخزن مفقود.</translation>
    </message>
    <message id="damage_store_key_damaged">
        <source>The store's key file is damaged.</source>
        <translation>ملف مفتاح المخزن تالف.</translation>
    </message>
    <message id="damage_database_empty">
        <source>The database file is empty (0 bytes): it was cut short, for example by a full disk or a power cut.</source>
        <translation>ملف قاعدة البيانات فارغ (0 بايت): تم قطعه، مثلاً بسبب امتلاء القرص أو انقطاع الكهرباء.</translation>
    </message>
    <message id="damage_database_not_db">
        <source>The file is no longer a database.</source>
        <translation>الملف لم يعد قاعدة بيانات.</translation>
    </message>
    <message id="damage_database_corrupt">
        <source>The database's contents are broken.</source>
        <translation>محتوى قاعدة البيانات معطوب.</translation>
    </message>
    <message id="damage_unreadable">
        <source>The file cannot be read: check that it belongs to the user running Kortiva POS and that the disk works.</source>
        <translation>تعذرت قراءة الملف: تحقق من أنه ملك للمستخدم الذي يشغّل Kortiva POS وأن القرص يعمل.</translation>
    </message>
    <message id="damage_file">
        <source>File</source>
        <translation>الملف</translation>
    </message>
    <message id="damage_details">
        <source>Details</source>
        <translation>التفاصيل</translation>
    </message>
    <message id="damage_store_todo">
        <source>An administrator can set this terminal up again, keeping the damaged files aside, with this command:</source>
        <translation>يمكن للمسؤول إعادة إعداد هذا الجهاز، مع الاحتفاظ بالملفات التالفة جانباً، بهذا الأمر:</translation>
    </message>
    <message id="damage_database_todo">
        <source>Sales not yet sent to the server may be in this file: keep it for your support team. To go on, set it aside and start with an empty database; the catalogue is downloaded again at the next sync.</source>
        <translation>قد يحتوي هذا الملف على مبيعات لم تُرسل بعد إلى الخادم: احتفظ به لفريق الدعم. للمتابعة، ضعه جانباً وابدأ بقاعدة بيانات فارغة؛ سيُعاد تنزيل الكتالوج في المزامنة التالية.</translation>
    </message>
    <message id="damage_set_aside">
        <source>Set aside and start with an empty database</source>
        <translation>وضعه جانباً والبدء بقاعدة بيانات فارغة</translation>
    </message>
    <message id="damage_set_aside_question">
        <source>The damaged file is renamed and kept beside the new database. The sales it holds will not show on this terminal.</source>
        <translation>سيُعاد تسمية الملف التالف ويُحتفظ به بجانب قاعدة البيانات الجديدة. لن تظهر المبيعات التي يحتويها على هذا الجهاز.</translation>
    </message>
    <message id="damage_set_aside_failed">
        <source>The damaged file could not be set aside. Check the free disk space and the folder's rights.</source>
        <translation>تعذر وضع الملف التالف جانباً. تحقق من المساحة الحرة على القرص وصلاحيات المجلد.</translation>
    </message>
    <message id="damage_check_again">
        <source>Check again</source>
        <translation>التحقق مرة أخرى</translation>
    </message>
    <message id="cart_items_count" numerus="yes">
        <source>%n items</source>
        <translation>
            <numerusform>لا أصناف</numerusform>
            <numerusform>صنف واحد</numerusform>
            <numerusform>صنفان</numerusform>
            <numerusform>%n أصناف</numerusform>
            <numerusform>%n صنفًا</numerusform>
            <numerusform>%n صنف</numerusform>
        </translation>
    </message>
    <message id="held_ticket_summary" numerus="yes">
        <source>%n Items - Total: %1 DH</source>
        <translation>
            <numerusform>لا أصناف - الإجمالي: &#x200e;%1 DH&#x200e;</numerusform>
            <numerusform>صنف واحد - الإجمالي: &#x200e;%1 DH&#x200e;</numerusform>
            <numerusform>صنفان - الإجمالي: &#x200e;%1 DH&#x200e;</numerusform>
            <numerusform>%n أصناف - الإجمالي: &#x200e;%1 DH&#x200e;</numerusform>
            <numerusform>%n صنفًا - الإجمالي: &#x200e;%1 DH&#x200e;</numerusform>
            <numerusform>%n صنف - الإجمالي: &#x200e;%1 DH&#x200e;</numerusform>
        </translation>
    </message>
    <message id="management">
        <source>Management</source>
        <translation>الإدارة</translation>
    </message>
    <message id="no_products_found">
        <source>No products found</source>
        <translation>لم يتم العثور على منتجات</translation>
    </message>
    <message id="reports">
        <source>Reports</source>
        <translation>التقارير</translation>
    </message>
    <message id="settings">
        <source>Settings</source>
        <translation>الإعدادات</translation>
    </message>
    <message id="cash_drop_recorded">
        <source>Cash drop of %1 recorded</source>
        <translation>تم تسجيل سحب نقدي بقيمة %1</translation>
    </message>
    <message id="cash_payout_recorded">
        <source>Payout of %1 recorded</source>
        <translation>تم تسجيل دفعة بقيمة %1</translation>
    </message>
    <message id="discard">
        <source>Discard</source>
        <translation>تجاهل</translation>
    </message>
    <message id="server_expected_cash_differs">
        <source>The back office expects %1</source>
        <translation>المكتب الخلفي يتوقع %1</translation>
    </message>
    <message id="switch_user_cart_message">
        <source>The cart still has items. Hold them as a ticket to resume later, or discard them?</source>
        <translation>لا تزال السلة تحتوي على منتجات. هل تريد تعليقها كتذكرة لاستئنافها لاحقًا أم تجاهلها؟</translation>
    </message>
    <message id="saving">
        <source>Saving…</source>
        <translation>جارٍ الحفظ…</translation>
    </message>
    <message id="offline_cached_list">
        <source>Offline — showing the list saved on this terminal.</source>
        <translation>غير متصل — عرض القائمة المحفوظة على هذه المحطة.</translation>
    </message>
    <message id="pick_date">
        <source>Pick a date</source>
        <translation>اختر تاريخاً</translation>
    </message>
    <message id="pick_date_range">
        <source>Pick a period</source>
        <translation>اختر فترة</translation>
    </message>
    <message id="date_from">
        <source>From</source>
        <translation>من</translation>
    </message>
    <message id="date_to">
        <source>To</source>
        <translation>إلى</translation>
    </message>
    <message id="print_again">
        <source>Print again</source>
        <translation>اطبع مرة أخرى</translation>
    </message>
    <message id="base_unit_optional_label">
        <source>Base Unit (optional)</source>
        <translation>الوحدة الأساسية (اختياري)</translation>
    </message>
    <message id="col_base_unit">
        <source>BASE UNIT</source>
        <translation>الوحدة الأساسية</translation>
    </message>
    <message id="col_code">
        <source>CODE</source>
        <translation>الرمز</translation>
    </message>
    <message id="col_conversion">
        <source>CONVERSION</source>
        <translation>التحويل</translation>
    </message>
    <message id="col_name">
        <source>NAME</source>
        <translation>الاسم</translation>
    </message>
    <message id="management_refused">
        <source>Only a branch owner, admin or manager can use the management panel.</source>
        <translation>لا يمكن استخدام لوحة الإدارة إلا لمالك الفرع أو مسؤوله أو مديره.</translation>
    </message>
    <message id="name_arabic_label">
        <source>Name (Arabic)</source>
        <translation>الاسم (بالعربية)</translation>
    </message>
    <message id="name_english_label">
        <source>Name (English)</source>
        <translation>الاسم (بالإنجليزية)</translation>
    </message>
    <message id="name_french_label">
        <source>Name (French)</source>
        <translation>الاسم (بالفرنسية)</translation>
    </message>
    <message id="new_unit">
        <source>New Unit</source>
        <translation>وحدة جديدة</translation>
    </message>
    <message id="operator_label">
        <source>Operator</source>
        <translation>العملية</translation>
    </message>
    <message id="tab_coming_later">
        <source>This tab comes with a later update.</source>
        <translation>سيتوفر هذا التبويب في تحديث لاحق.</translation>
    </message>
    <message id="unit_value_above_zero">
        <source>Enter a value above 0</source>
        <translation>أدخل قيمة أكبر من 0</translation>
    </message>
    <message id="with_base">
        <source>With Base</source>
        <translation>بوحدة أساسية</translation>
    </message>
    <message id="edit_unit">
        <source>Edit Unit</source>
        <translation>تعديل الوحدة</translation>
    </message>
    <message id="admins">
        <source>Admins</source>
        <translation>المسؤولون</translation>
    </message>
    <message id="managers">
        <source>Managers</source>
        <translation>المديرون</translation>
    </message>
    <message id="cashiers_stat">
        <source>Cashiers</source>
        <translation>أمناء الصندوق</translation>
    </message>
    <message id="col_email">
        <source>EMAIL</source>
        <translation>البريد الإلكتروني</translation>
    </message>
    <message id="col_role">
        <source>ROLE</source>
        <translation>الدور</translation>
    </message>
    <message id="col_pin">
        <source>PIN</source>
        <translation>الرمز السري</translation>
    </message>
    <message id="col_type">
        <source>TYPE</source>
        <translation>النوع</translation>
    </message>
    <message id="col_amount">
        <source>AMOUNT</source>
        <translation>المبلغ</translation>
    </message>
    <message id="col_time">
        <source>TIME</source>
        <translation>الوقت</translation>
    </message>
    <message id="payment_method">
        <source>Payment</source>
        <translation>الدفع</translation>
    </message>
    <message id="no_orders_shift">
        <source>No orders during this shift</source>
        <translation>لا توجد طلبات خلال هذه الوردية</translation>
    </message>
    <message id="pin_leave_blank">
        <source>PIN (leave blank to keep)</source>
        <translation>الرمز السري (اتركه فارغًا للإبقاء عليه)</translation>
    </message>
    <message id="pin_must_be_4_digits">
        <source>The PIN must be 4 digits</source>
        <translation>يجب أن يتكون الرمز السري من 4 أرقام</translation>
    </message>
    <message id="no_role_to_assign">
        <source>Your role cannot assign staff roles</source>
        <translation>دورك لا يسمح بتعيين أدوار الموظفين</translation>
    </message>
    <message id="role_kept_note">
        <source>This role is kept: only an owner or admin can change it</source>
        <translation>يُحتفظ بهذا الدور: لا يمكنك تعيينه</translation>
    </message>
    <message id="panel_role_branch_admin">
        <source>branch admin</source>
        <translation>مسؤول الفرع</translation>
    </message>
    <message id="panel_role_branch_manager">
        <source>branch manager</source>
        <translation>مدير الفرع</translation>
    </message>
    <message id="panel_role_branch_owner">
        <source>branch owner</source>
        <translation>مالك الفرع</translation>
    </message>
    <message id="col_alert">
        <source>ALERT</source>
        <translation>تنبيه</translation>
    </message>
    <message id="col_category">
        <source>CATEGORY</source>
        <translation>الفئة</translation>
    </message>
    <message id="col_in_stock">
        <source>IN STOCK</source>
        <translation>في المخزون</translation>
    </message>
    <message id="col_min_stock">
        <source>MIN STOCK</source>
        <translation>الحد الأدنى</translation>
    </message>
    <message id="col_parent">
        <source>PARENT</source>
        <translation>الفئة الأم</translation>
    </message>
    <message id="col_price">
        <source>PRICE</source>
        <translation>السعر</translation>
    </message>
    <message id="col_product">
        <source>PRODUCT</source>
        <translation>المنتج</translation>
    </message>
    <message id="col_sku">
        <source>SKU</source>
        <translation>رمز المنتج</translation>
    </message>
    <message id="col_value">
        <source>VALUE</source>
        <translation>القيمة</translation>
    </message>
    <message id="col_variants">
        <source>VARIANTS</source>
        <translation>المتغيرات</translation>
    </message>
    <message id="new_category">
        <source>New Category</source>
        <translation>فئة جديدة</translation>
    </message>
    <message id="products_linked">
        <source>Products Linked</source>
        <translation>منتجات مرتبطة</translation>
    </message>
    <message id="tab_bundle">
        <source>Bundle</source>
        <translation>حزمة</translation>
    </message>
    <message id="tab_general">
        <source>General</source>
        <translation>عام</translation>
    </message>
    <message id="tab_inventory_tab">
        <source>Inventory</source>
        <translation>المخزون</translation>
    </message>
    <message id="tab_pricing">
        <source>Pricing</source>
        <translation>التسعير</translation>
    </message>
    <message id="tab_variants">
        <source>Variants</source>
        <translation>المتغيرات</translation>
    </message>
    <message id="view_details_tooltip">
        <source>View Details</source>
        <translation>عرض التفاصيل</translation>
    </message>
    <message id="with_products">
        <source>With Products</source>
        <translation>بها منتجات</translation>
    </message>
    <message id="with_variants">
        <source>With Variants</source>
        <translation>بمتغيرات</translation>
    </message>
    <message id="bank_transfer">
        <source>Bank Transfer</source>
        <translation>تحويل بنكي</translation>
    </message>
    <message id="check">
        <source>Check</source>
        <translation>شيك</translation>
    </message>
    <message id="col_balance">
        <source>BALANCE</source>
        <translation>الرصيد</translation>
    </message>
    <message id="col_due_date">
        <source>DUE DATE</source>
        <translation>تاريخ الاستحقاق</translation>
    </message>
    <message id="col_paid">
        <source>PAID</source>
        <translation>المدفوع</translation>
    </message>
    <message id="convert_to_invoice_tip">
        <source>Convert to Invoice</source>
        <translation>تحويل إلى فاتورة</translation>
    </message>
    <message id="edit_quote_tip">
        <source>Edit Quote</source>
        <translation>تعديل عرض السعر</translation>
    </message>
    <message id="new_quote">
        <source>New Quote</source>
        <translation>عرض سعر جديد</translation>
    </message>
    <message id="print_invoice_tip">
        <source>Print Invoice</source>
        <translation>طباعة الفاتورة</translation>
    </message>
    <message id="quote_converted">
        <source>Quote converted to invoice</source>
        <translation>تم تحويل عرض السعر إلى فاتورة</translation>
    </message>
    <message id="view_print">
        <source>View / Print</source>
        <translation>عرض / طباعة</translation>
    </message>
    <message id="cart_add_customer">
        <source>Add Customer</source>
        <translation>إضافة عميل</translation>
    </message>
    <message id="cart_items_heading">
        <source>ITEMS</source>
        <translation>الأصناف</translation>
    </message>
    <message id="cart_refund_total">
        <source>REFUND</source>
        <translation>استرداد</translation>
    </message>
    <message id="cart_total">
        <source>TOTAL</source>
        <translation>الإجمالي</translation>
    </message>
    <message id="catalog_synced_notice">
        <source>Catalog Synced Successfully</source>
        <translation>تمت مزامنة الكتالوج بنجاح</translation>
    </message>
    <message id="sync_failed_notice">
        <source>Sync Failed: %1</source>
        <translation>فشلت المزامنة: %1</translation>
    </message>
    <message id="order_completed_notice">
        <source>Order completed successfully!</source>
        <translation>تم إتمام الطلب بنجاح!</translation>
    </message>
    <message id="order_failed_notice">
        <source>Failed to create order. Nothing was saved: %1</source>
        <translation>تعذّر إنشاء الطلب. لم يُحفظ شيء: %1</translation>
    </message>
    <message id="order_held_notice">
        <source>Order held successfully!</source>
        <translation>تم تعليق الطلب بنجاح!</translation>
    </message>
    <message id="view_receive_pay">
        <source>View / Receive / Pay</source>
        <translation>عرض / استلام / دفع</translation>
    </message>
    <message id="cancel_purchase_order">
        <source>Cancel purchase order</source>
        <translation>إلغاء أمر الشراء</translation>
    </message>
    <message id="cancel_po_message">
        <source>Cancel purchase order %1? The supplier will not deliver it.</source>
        <translation>إلغاء أمر الشراء %1؟ لن يسلّمه المورّد.</translation>
    </message>
    <message id="cancel_order_action">
        <source>Cancel order</source>
        <translation>إلغاء الطلب</translation>
    </message>
    <message id="keep_order">
        <source>Keep order</source>
        <translation>الإبقاء على الطلب</translation>
    </message>
    <message id="error_prefix">
        <source>Error: </source>
        <translation>خطأ: </translation>
    </message>
    <message id="no_purchase_orders">
        <source>No purchase orders yet</source>
        <translation>لا توجد أوامر شراء بعد</translation>
    </message>
    <message id="po_tab_details">
        <source>Details</source>
        <translation>التفاصيل</translation>
    </message>
    <message id="po_tab_payments">
        <source>Payments</source>
        <translation>المدفوعات</translation>
    </message>
    <message id="po_tab_history">
        <source>History</source>
        <translation>السجل</translation>
    </message>
    <message id="approve_po">
        <source>Approve</source>
        <translation>اعتماد</translation>
    </message>
    <message id="receive_po">
        <source>Receive</source>
        <translation>استلام</translation>
    </message>
    <message id="add_payment_po">
        <source>Add Payment</source>
        <translation>إضافة دفعة</translation>
    </message>
    <message id="po_created_at">
        <source>Created</source>
        <translation>تاريخ الإنشاء</translation>
    </message>
    <message id="po_approved_at">
        <source>Approved</source>
        <translation>تاريخ الاعتماد</translation>
    </message>
    <message id="po_approved">
        <source>Purchase order approved</source>
        <translation>تم اعتماد أمر الشراء</translation>
    </message>
    <message id="po_payment_added">
        <source>Payment added</source>
        <translation>تمت إضافة الدفعة</translation>
    </message>
    <message id="unit_single">
        <source>Single</source>
        <translation>وحدة</translation>
    </message>
    <message id="unit_box">
        <source>Box</source>
        <translation>علبة</translation>
    </message>
    <message id="unit_pack">
        <source>Pack</source>
        <translation>حزمة</translation>
    </message>
    <message id="unit_carton">
        <source>Carton</source>
        <translation>كرتونة</translation>
    </message>
    <message id="unit_dozen">
        <source>Dozen</source>
        <translation>دزينة</translation>
    </message>
    <message id="po_all_received">
        <source>All items have been fully received</source>
        <translation>تم استلام جميع الأصناف بالكامل</translation>
    </message>
    <message id="po_already_received">
        <source>Already received</source>
        <translation>تم استلامه</translation>
    </message>
    <message id="po_save_failed">
        <source>Failed: %1</source>
        <translation>فشل: %1</translation>
    </message>
    <message id="po_approve_failed">
        <source>Approve failed: </source>
        <translation>فشل الاعتماد: </translation>
    </message>
    <message id="po_approve_question">
        <source>Are you sure you want to approve this purchase order?</source>
        <translation>هل تريد بالتأكيد اعتماد أمر الشراء هذا؟</translation>
    </message>
    <message id="po_approve_title">
        <source>Approve Purchase Order</source>
        <translation>اعتماد أمر الشراء</translation>
    </message>
    <message id="po_cheque">
        <source>Cheque</source>
        <translation>شيك</translation>
    </message>
    <message id="po_col_cost_ht">
        <source>COST HT</source>
        <translation>التكلفة دون ضريبة</translation>
    </message>
    <message id="po_col_ordered">
        <source>ORDERED</source>
        <translation>المطلوب</translation>
    </message>
    <message id="po_col_product">
        <source>PRODUCT / SKU</source>
        <translation>المنتج / الرمز</translation>
    </message>
    <message id="po_col_received">
        <source>RECEIVED</source>
        <translation>المستلم</translation>
    </message>
    <message id="po_col_total_ttc">
        <source>TOTAL TTC</source>
        <translation>الإجمالي مع الضريبة</translation>
    </message>
    <message id="po_credit">
        <source>Credit</source>
        <translation>آجل</translation>
    </message>
    <message id="po_discount">
        <source>Discount</source>
        <translation>الخصم</translation>
    </message>
    <message id="po_due">
        <source>DUE</source>
        <translation>المستحق</translation>
    </message>
    <message id="po_due_short">
        <source>Due</source>
        <translation>المستحق</translation>
    </message>
    <message id="po_fully_received">
        <source>Fully Received</source>
        <translation>مستلم بالكامل</translation>
    </message>
    <message id="po_name">
        <source>Name</source>
        <translation>الاسم</translation>
    </message>
    <message id="po_no_payments">
        <source>No payments recorded</source>
        <translation>لا توجد مدفوعات مسجلة</translation>
    </message>
    <message id="po_no_payments_hint">
        <source>Add payments as you pay the supplier</source>
        <translation>أضف المدفوعات كلما دفعت للمورد</translation>
    </message>
    <message id="po_not_received">
        <source>Not Received</source>
        <translation>غير مستلم</translation>
    </message>
    <message id="po_notes">
        <source>NOTES</source>
        <translation>ملاحظات</translation>
    </message>
    <message id="po_number_prefix">
        <source>PO #</source>
        <translation>أمر شراء رقم </translation>
    </message>
    <message id="po_order_information">
        <source>Order Information</source>
        <translation>معلومات الطلب</translation>
    </message>
    <message id="po_order_items">
        <source>ORDER ITEMS</source>
        <translation>أصناف الطلب</translation>
    </message>
    <message id="po_ordered">
        <source>Ordered</source>
        <translation>المطلوب</translation>
    </message>
    <message id="po_paid">
        <source>Paid</source>
        <translation>المدفوع</translation>
    </message>
    <message id="po_partial">
        <source>Partial</source>
        <translation>جزئي</translation>
    </message>
    <message id="po_payment_failed">
        <source>Payment failed: </source>
        <translation>فشل الدفع: </translation>
    </message>
    <message id="po_payment_history">
        <source>Payment History</source>
        <translation>سجل المدفوعات</translation>
    </message>
    <message id="po_payment_status">
        <source>Payment Status</source>
        <translation>حالة الدفع</translation>
    </message>
    <message id="po_pending">
        <source>Pending</source>
        <translation>المتبقي</translation>
    </message>
    <message id="po_print_error">
        <source>Print error: </source>
        <translation>خطأ في الطباعة: </translation>
    </message>
    <message id="po_quantity_to_receive">
        <source>Quantity to receive</source>
        <translation>الكمية المراد استلامها</translation>
    </message>
    <message id="po_receive_failed">
        <source>Receive failed: </source>
        <translation>فشل الاستلام: </translation>
    </message>
    <message id="po_receive_hint">
        <source>Enter received quantities for each item. Stock will be automatically updated.</source>
        <translation>أدخل الكميات المستلمة لكل صنف. سيتم تحديث المخزون تلقائيًا.</translation>
    </message>
    <message id="po_receive_items">
        <source>Receive Items</source>
        <translation>استلام الأصناف</translation>
    </message>
    <message id="po_received">
        <source>Received</source>
        <translation>المستلم</translation>
    </message>
    <message id="po_received_date">
        <source>Received Date</source>
        <translation>تاريخ الاستلام</translation>
    </message>
    <message id="po_received_on">
        <source>Received on</source>
        <translation>تم الاستلام في</translation>
    </message>
    <message id="po_ref">
        <source>Ref: </source>
        <translation>المرجع: </translation>
    </message>
    <message id="po_reference_hint">
        <source>Cheque #, Transaction ID…</source>
        <translation>رقم الشيك، رقم المعاملة…</translation>
    </message>
    <message id="po_reference_optional">
        <source>Reference (optional)</source>
        <translation>المرجع (اختياري)</translation>
    </message>
    <message id="po_shipping">
        <source>Shipping</source>
        <translation>الشحن</translation>
    </message>
    <message id="po_shipping_cost">
        <source>Shipping Cost</source>
        <translation>تكلفة الشحن</translation>
    </message>
    <message id="po_sku">
        <source>SKU: </source>
        <translation>الرمز: </translation>
    </message>
    <message id="po_status_label">
        <source>Status</source>
        <translation>الحالة</translation>
    </message>
    <message id="po_supplier">
        <source>Supplier</source>
        <translation>المورد</translation>
    </message>
    <message id="po_tab_receive">
        <source>Receive</source>
        <translation>الاستلام</translation>
    </message>
    <message id="po_total">
        <source>Total</source>
        <translation>الإجمالي</translation>
    </message>
    <message id="po_total_ttc">
        <source>TOTAL TTC</source>
        <translation>الإجمالي مع الضريبة</translation>
    </message>
    <message id="po_unknown_supplier">
        <source>Unknown Supplier</source>
        <translation>مورد غير معروف</translation>
    </message>
    <message id="printing_error_notice">
        <source>Printing error: %1</source>
        <translation>خطأ في الطباعة: %1</translation>
    </message>
    <message id="receipt_printed_notice">
        <source>Receipt printed successfully</source>
        <translation>تمت طباعة الإيصال بنجاح</translation>
    </message>
    <message id="own_account_not_deleted">
        <source>You cannot delete the account you are signed in with</source>
        <translation>لا يمكنك حذف الحساب الذي سجّلت الدخول به</translation>
    </message>
    <message id="own_role_kept_note">
        <source>This is your own account: its role stays as it is</source>
        <translation>هذا حسابك الخاص: يبقى دوره كما هو</translation>
    </message>
    <message id="own_role_not_lowered">
        <source>You cannot lower the role of the account you are signed in with</source>
        <translation>لا يمكنك خفض دور الحساب الذي سجّلت الدخول به</translation>
    </message>
    <message id="scale_read_closed">
        <source>The scale at %1 closed the connection in the middle of its reply</source>
        <translation>أغلق الميزان %1 الاتصال في منتصف رده</translation>
    </message>
    <message id="scale_read_no_reply">
        <source>No reply from the scale at %1</source>
        <translation>لا يوجد رد من الميزان %1</translation>
    </message>
    <message id="scale_read_stopped">
        <source>The scale at %1 stopped in the middle of its reply</source>
        <translation>توقف الميزان %1 في منتصف رده</translation>
    </message>
    <message id="scale_read_timed_out">
        <source>The scale at %1 did not finish its reply in time</source>
        <translation>لم يُكمل الميزان %1 رده في الوقت المحدد</translation>
    </message>
    <message id="quote_customer_not_on_back_office">
        <source>%1 was added at the till and is not on the back office yet. They can be quoted once a sale to them has been sent.</source>
        <translation>تمت إضافة %1 في الصندوق ولم يصل بعد إلى المكتب الخلفي. يمكن إعداد عرض أسعار له بعد إرسال عملية بيع باسمه.</translation>
    </message>
    <message id="edit_refused_beyond_paid">
        <source>This edit pays back more than remains of the order.</source>
        <translation>هذا التعديل يُرجع مبلغًا أكبر مما تبقّى من الطلب.</translation>
    </message>
    <message id="edit_refused_held">
        <source>A held ticket cannot be edited.</source>
        <translation>لا يمكن تعديل تذكرة معلّقة.</translation>
    </message>
    <message id="edit_refused_refund">
        <source>A refund cannot be edited.</source>
        <translation>لا يمكن تعديل عملية استرجاع.</translation>
    </message>
    <message id="edit_refused_refunded">
        <source>This order has been refunded in full: there is nothing left to edit.</source>
        <translation>تم استرجاع هذا الطلب بالكامل: لم يتبقَّ شيء لتعديله.</translation>
    </message>
    <message id="history_badge_edited">
        <source>Edited</source>
        <translation>معدَّل</translation>
    </message>
    <message id="history_badge_held">
        <source>Held</source>
        <translation>معلّق</translation>
    </message>
    <message id="history_badge_partly_refunded">
        <source>Partly refunded</source>
        <translation>مسترجع جزئيًا</translation>
    </message>
    <message id="history_badge_refund">
        <source>Refund</source>
        <translation>استرجاع</translation>
    </message>
    <message id="history_badge_refunded">
        <source>Refunded</source>
        <translation>مسترجع</translation>
    </message>
    <message id="order_check_failed">
        <source>Could not check the order's refunds: %1</source>
        <translation>تعذّر التحقق من عمليات استرجاع الطلب: %1</translation>
    </message>
    <message id="order_refused_not_stored">
        <source>The order this refers to is not stored on this terminal.</source>
        <translation>الطلب المشار إليه غير محفوظ على هذه المحطة.</translation>
    </message>
    <message id="order_replaced_by_edit">
        <source>This order was replaced by its edit: refund or edit the edited order.</source>
        <translation>تم استبدال هذا الطلب بتعديله: قم باسترجاع الطلب المعدَّل أو تعديله.</translation>
    </message>
    <message id="refund_refused_beyond_sold">
        <source>This refund gives back more than remains of the order.</source>
        <translation>هذا الاسترجاع يُرجع أكثر مما تبقّى من الطلب.</translation>
    </message>
    <message id="refund_refused_held">
        <source>A held ticket cannot be refunded.</source>
        <translation>لا يمكن استرجاع تذكرة معلّقة.</translation>
    </message>
    <message id="refund_refused_refund">
        <source>A refund cannot be refunded.</source>
        <translation>لا يمكن استرجاع عملية استرجاع.</translation>
    </message>
    <message id="refund_refused_refunded">
        <source>This order has already been refunded.</source>
        <translation>تم استرجاع هذا الطلب بالفعل.</translation>
    </message>
    <message id="hold_refused_settlement">
        <source>A refund or an edit cannot be held: pay it or clear the cart.</source>
        <translation>لا يمكن تعليق استرجاع أو تعديل: أكمل الدفع أو أفرغ السلة.</translation>
    </message>
    <message id="day_placeholder">
        <source>dd/mm/yyyy</source>
        <translation>يوم/شهر/سنة</translation>
    </message>
    <message id="startup_checking_database">
        <source>Checking the local database…</source>
        <translation>جارٍ فحص قاعدة البيانات المحلية…</translation>
    </message>
    <message id="history_detail_balance">
        <source>Balance</source>
        <translation>الرصيد</translation>
    </message>
    <message id="history_detail_breakdown">
        <source>Payment Breakdown</source>
        <translation>تفاصيل الدفع</translation>
    </message>
    <message id="history_detail_customer">
        <source>Customer</source>
        <translation>العميل</translation>
    </message>
    <message id="history_detail_date">
        <source>Date</source>
        <translation>التاريخ</translation>
    </message>
    <message id="history_detail_due">
        <source>Due</source>
        <translation>المتبقي</translation>
    </message>
    <message id="history_detail_items" numerus="yes">
        <source>Items  (%n)</source>
        <translation>
            <numerusform>الأصناف  (%n)</numerusform>
            <numerusform>الأصناف  (%n)</numerusform>
            <numerusform>الأصناف  (%n)</numerusform>
            <numerusform>الأصناف  (%n)</numerusform>
            <numerusform>الأصناف  (%n)</numerusform>
            <numerusform>الأصناف  (%n)</numerusform>
        </translation>
    </message>
    <message id="history_detail_paid">
        <source>Paid</source>
        <translation>المدفوع</translation>
    </message>
    <message id="history_detail_payment">
        <source>Payment</source>
        <translation>الدفع</translation>
    </message>
    <message id="history_detail_pending">
        <source>● Pending sync</source>
        <translation>● بانتظار المزامنة</translation>
    </message>
    <message id="history_detail_synced">
        <source>● Synced</source>
        <translation>● متزامنة</translation>
    </message>
    <message id="history_detail_tendered">
        <source>Tendered</source>
        <translation>المستلم</translation>
    </message>
    <message id="history_detail_total">
        <source>TOTAL</source>
        <translation>الإجمالي</translation>
    </message>
    <message id="history_items_count" numerus="yes">
        <source>%n items</source>
        <translation>
            <numerusform>لا أصناف</numerusform>
            <numerusform>صنف واحد</numerusform>
            <numerusform>صنفان</numerusform>
            <numerusform>%n أصناف</numerusform>
            <numerusform>%n صنفًا</numerusform>
            <numerusform>%n صنف</numerusform>
        </translation>
    </message>
    <message id="history_load_failed">
        <source>Failed to load orders: %1</source>
        <translation>تعذّر تحميل الطلبات: %1</translation>
    </message>
    <message id="history_loading">
        <source>Loading orders…</source>
        <translation>جارٍ تحميل الطلبات…</translation>
    </message>
    <message id="history_more_lines" numerus="yes">
        <source>+%n more</source>
        <translation>
            <numerusform>+%n أخرى</numerusform>
            <numerusform>+%n آخر</numerusform>
            <numerusform>+%n آخران</numerusform>
            <numerusform>+%n أخرى</numerusform>
            <numerusform>+%n أخرى</numerusform>
            <numerusform>+%n أخرى</numerusform>
        </translation>
    </message>
    <message id="history_order_gone">
        <source>This order is no longer stored.</source>
        <translation>لم يعد هذا الطلب محفوظًا.</translation>
    </message>
    <message id="history_print_error">
        <source>Print error: %1</source>
        <translation>خطأ في الطباعة: %1</translation>
    </message>
    <message id="history_printing">
        <source>Printing…</source>
        <translation>جارٍ الطباعة…</translation>
    </message>
    <message id="history_refund">
        <source>Refund</source>
        <translation>استرجاع</translation>
    </message>
    <message id="about_powered_by">
        <source>Powered by Kortiva Labs</source>
        <translation>بدعم من Kortiva Labs</translation>
    </message>
    <message id="about_version">
        <source>Version %1</source>
        <translation>الإصدار %1</translation>
    </message>
    <message id="amount_in_currency">
        <source>Amount (%1)</source>
        <translation>المبلغ (%1)</translation>
    </message>
    <message id="barcode_not_found">
        <source>Barcode %1 not found</source>
        <translation>الرمز الشريطي %1 غير موجود</translation>
    </message>
    <message id="bluetooth_mac_hint">
        <source>e.g. 00:11:22:33:44:55</source>
        <translation>مثال: 00:11:22:33:44:55</translation>
    </message>
    <message id="branch_placeholder">
        <source>Branch</source>
        <translation>الفرع</translation>
    </message>
    <message id="cash_transaction_failed">
        <source>Failed to add cash transaction: %1</source>
        <translation>تعذّرت إضافة حركة الصندوق: %1</translation>
    </message>
    <message id="cheque_number_hint">
        <source>Ex: 00123456</source>
        <translation>مثال: 00123456</translation>
    </message>
    <message id="com_port_hint">
        <source>e.g. COM3 or /dev/ttyUSB0</source>
        <translation>مثال: COM3 أو /dev/ttyUSB0</translation>
    </message>
    <message id="confirm_remove_named">
        <source>Remove "%1"?</source>
        <translation>حذف «%1»؟</translation>
    </message>
    <message id="connectivity_back_online">
        <source>Back online — syncing…</source>
        <translation>عاد الاتصال — جارٍ المزامنة…</translation>
    </message>
    <message id="connectivity_offline">
        <source>Working offline — data may be outdated</source>
        <translation>العمل دون اتصال — قد تكون البيانات قديمة</translation>
    </message>
    <message id="count_balanced">
        <source>Balanced ✓</source>
        <translation>متوازن ✓</translation>
    </message>
    <message id="count_over_by">
        <source>Over by %1</source>
        <translation>زيادة بمقدار %1</translation>
    </message>
    <message id="count_short_by">
        <source>Short by %1</source>
        <translation>نقص بمقدار %1</translation>
    </message>
    <message id="date_entry_hint">
        <source>AAAA-MM-JJ</source>
        <translation>سنة-شهر-يوم</translation>
    </message>
    <message id="default_document_printer">
        <source>Document Printer</source>
        <translation>طابعة المستندات</translation>
    </message>
    <message id="default_receipt_printer">
        <source>Receipt Printer</source>
        <translation>طابعة الإيصالات</translation>
    </message>
    <message id="default_scale_name">
        <source>Default Scale</source>
        <translation>الميزان الافتراضي</translation>
    </message>
    <message id="delete_failed">
        <source>Failed to delete: %1</source>
        <translation>تعذّر الحذف: %1</translation>
    </message>
    <message id="devices_none_found">
        <source>No devices found</source>
        <translation>لم يتم العثور على أجهزة</translation>
    </message>
    <message id="download_failed_notice">
        <source>Download failed: %1</source>
        <translation>فشل التنزيل: %1</translation>
    </message>
    <message id="download_pdf">
        <source>Download PDF</source>
        <translation>تنزيل PDF</translation>
    </message>
    <message id="duration_hours_minutes">
        <source>%1h %2m</source>
        <translation>%1 س %2 د</translation>
    </message>
    <message id="duration_minutes" numerus="yes">
        <source>%n min</source>
        <translation>
            <numerusform>%n دقيقة</numerusform>
            <numerusform>دقيقة واحدة</numerusform>
            <numerusform>دقيقتان</numerusform>
            <numerusform>%n دقائق</numerusform>
            <numerusform>%n دقيقة</numerusform>
            <numerusform>%n دقيقة</numerusform>
        </translation>
    </message>
    <message id="email_invalid">
        <source>Invalid email address</source>
        <translation>عنوان البريد الإلكتروني غير صالح</translation>
    </message>
    <message id="email_required">
        <source>Email is required</source>
        <translation>البريد الإلكتروني مطلوب</translation>
    </message>
    <message id="error_with_text">
        <source>Error: %1</source>
        <translation>خطأ: %1</translation>
    </message>
    <message id="example_unit_currency">
        <source>currency</source>
        <translation>العملة</translation>
    </message>
    <message id="example_value_price">
        <source>price</source>
        <translation>السعر</translation>
    </message>
    <message id="example_value_weight">
        <source>weight</source>
        <translation>الوزن</translation>
    </message>
    <message id="format_58mm">
        <source>58 mm</source>
        <translation>58 مم</translation>
    </message>
    <message id="format_58mm_roll">
        <source>58mm thermal roll</source>
        <translation>لفافة حرارية 58 مم</translation>
    </message>
    <message id="format_58mm_thermal">
        <source>58 mm thermal</source>
        <translation>حراري 58 مم</translation>
    </message>
    <message id="format_80mm">
        <source>80 mm</source>
        <translation>80 مم</translation>
    </message>
    <message id="format_80mm_roll">
        <source>80mm thermal roll</source>
        <translation>لفافة حرارية 80 مم</translation>
    </message>
    <message id="format_80mm_thermal">
        <source>80 mm thermal</source>
        <translation>حراري 80 مم</translation>
    </message>
    <message id="format_a4">
        <source>A4</source>
        <translation>A4</translation>
    </message>
    <message id="format_a4_paper">
        <source>A4 paper</source>
        <translation>ورق A4</translation>
    </message>
    <message id="format_a4_sheet">
        <source>A4 — 210 × 297 mm</source>
        <translation>A4 — 210 × 297 مم</translation>
    </message>
    <message id="format_a5">
        <source>A5</source>
        <translation>A5</translation>
    </message>
    <message id="format_a5_paper">
        <source>A5 paper</source>
        <translation>ورق A5</translation>
    </message>
    <message id="format_a5_sheet">
        <source>A5 — 148 × 210 mm</source>
        <translation>A5 — 148 × 210 مم</translation>
    </message>
    <message id="general_settings_not_saved">
        <source>Settings not saved: %1</source>
        <translation>لم يتم حفظ الإعدادات: %1</translation>
    </message>
    <message id="identify_scale_tooltip">
        <source>Ask the scale its name and protocol</source>
        <translation>اسأل الميزان عن اسمه وبروتوكوله</translation>
    </message>
    <message id="image_files_filter">
        <source>Images (%1)</source>
        <translation>الصور (%1)</translation>
    </message>
    <message id="live_tag">
        <source>LIVE</source>
        <translation>مباشر</translation>
    </message>
    <message id="log_in_to_continue">
        <source>Please log in to continue</source>
        <translation>يرجى تسجيل الدخول للمتابعة</translation>
    </message>
    <message id="login_button">
        <source>Login</source>
        <translation>تسجيل الدخول</translation>
    </message>
    <message id="min_price_note">
        <source>Min price: %1</source>
        <translation>أدنى سعر: %1</translation>
    </message>
    <message id="name_required">
        <source>Name is required</source>
        <translation>الاسم مطلوب</translation>
    </message>
    <message id="name_with_count" numerus="yes">
        <source>%1 (%n)</source>
        <translation>
            <numerusform>%1 (%n)</numerusform>
            <numerusform>%1 (%n)</numerusform>
            <numerusform>%1 (%n)</numerusform>
            <numerusform>%1 (%n)</numerusform>
            <numerusform>%1 (%n)</numerusform>
            <numerusform>%1 (%n)</numerusform>
        </translation>
    </message>
    <message id="network_printer_named">
        <source>Network Printer @ %1</source>
        <translation>طابعة شبكة @ %1</translation>
    </message>
    <message id="network_scales_none_found">
        <source>No network scales found on this subnet</source>
        <translation>لم يتم العثور على موازين شبكة في هذه الشبكة الفرعية</translation>
    </message>
    <message id="not_configured_badge">
        <source>Not configured</source>
        <translation>غير مهيأ</translation>
    </message>
    <message id="open_new_register">
        <source>Open New Register</source>
        <translation>فتح صندوق جديد</translation>
    </message>
    <message id="open_register_to_sell">
        <source>Open the register to start selling.</source>
        <translation>افتح الصندوق لبدء البيع.</translation>
    </message>
    <message id="order_count_stat" numerus="yes">
        <source>%n Orders</source>
        <translation>
            <numerusform>لا طلبات</numerusform>
            <numerusform>طلب واحد</numerusform>
            <numerusform>طلبان</numerusform>
            <numerusform>%n طلبات</numerusform>
            <numerusform>%n طلبًا</numerusform>
            <numerusform>%n طلب</numerusform>
        </translation>
    </message>
    <message id="password_min_length" numerus="yes">
        <source>Minimum %n characters</source>
        <translation>
            <numerusform>%n حرف على الأقل</numerusform>
            <numerusform>حرف واحد على الأقل</numerusform>
            <numerusform>حرفان على الأقل</numerusform>
            <numerusform>%n أحرف على الأقل</numerusform>
            <numerusform>%n حرفًا على الأقل</numerusform>
            <numerusform>%n حرف على الأقل</numerusform>
        </translation>
    </message>
    <message id="password_required">
        <source>Password is required</source>
        <translation>كلمة المرور مطلوبة</translation>
    </message>
    <message id="pdf_build_error">
        <source>PDF build error:</source>
        <translation>خطأ في إنشاء ملف PDF:</translation>
    </message>
    <message id="pdf_saved_notice">
        <source>Saved: %1</source>
        <translation>تم الحفظ: %1</translation>
    </message>
    <message id="pin_enter_digits">
        <source>Enter your 4-digit PIN</source>
        <translation>أدخل رمز PIN المكوّن من 4 أرقام</translation>
    </message>
    <message id="pin_incorrect">
        <source>Incorrect PIN. Try again.</source>
        <translation>رمز PIN غير صحيح. حاول مرة أخرى.</translation>
    </message>
    <message id="pin_invalid">
        <source>Invalid PIN</source>
        <translation>رمز PIN غير صالح</translation>
    </message>
    <message id="pin_locked_message">
        <source>Too many wrong PINs. %1</source>
        <translation>عدد كبير جدًا من رموز PIN الخاطئة. %1</translation>
    </message>
    <message id="pin_retry_wait" numerus="yes">
        <source>Try again in %n s.</source>
        <translation>
            <numerusform>حاول مجددًا بعد %n ثانية.</numerusform>
            <numerusform>حاول مجددًا بعد ثانية واحدة.</numerusform>
            <numerusform>حاول مجددًا بعد ثانيتين.</numerusform>
            <numerusform>حاول مجددًا بعد %n ثوانٍ.</numerusform>
            <numerusform>حاول مجددًا بعد %n ثانية.</numerusform>
            <numerusform>حاول مجددًا بعد %n ثانية.</numerusform>
        </translation>
    </message>
    <message id="pin_role_staff">
        <source>Staff</source>
        <translation>موظف</translation>
    </message>
    <message id="plu_chip_failed">
        <source>⚠ %1 ok / %2 failed</source>
        <translation>⚠ %1 ناجح / %2 فاشل</translation>
    </message>
    <message id="plu_chip_pushed" numerus="yes">
        <source>✓ %n pushed</source>
        <translation>
            <numerusform>✓ لم يُرسل أي سجل</numerusform>
            <numerusform>✓ سجل واحد مُرسل</numerusform>
            <numerusform>✓ سجلان مُرسلان</numerusform>
            <numerusform>✓ %n سجلات مُرسلة</numerusform>
            <numerusform>✓ %n سجلًا مُرسلًا</numerusform>
            <numerusform>✓ %n سجل مُرسل</numerusform>
        </translation>
    </message>
    <message id="plu_chip_unconfirmed" numerus="yes">
        <source>⚠ %n unconfirmed</source>
        <translation>
            <numerusform>⚠ لا سجلات غير مؤكدة</numerusform>
            <numerusform>⚠ سجل واحد غير مؤكد</numerusform>
            <numerusform>⚠ سجلان غير مؤكدين</numerusform>
            <numerusform>⚠ %n سجلات غير مؤكدة</numerusform>
            <numerusform>⚠ %n سجلًا غير مؤكد</numerusform>
            <numerusform>⚠ %n سجل غير مؤكد</numerusform>
        </translation>
    </message>
    <message id="plu_entries_shown" numerus="yes">
        <source>%1 / %n entries shown</source>
        <translation>
            <numerusform>عرض %1 من %n سجل</numerusform>
            <numerusform>عرض %1 من سجل واحد</numerusform>
            <numerusform>عرض %1 من سجلين</numerusform>
            <numerusform>عرض %1 من %n سجلات</numerusform>
            <numerusform>عرض %1 من %n سجلًا</numerusform>
            <numerusform>عرض %1 من %n سجل</numerusform>
        </translation>
    </message>
    <message id="plu_entry_tooltip">
        <source>PLU %1: %2 @ %3</source>
        <translation>PLU %1: %2 @ %3</translation>
    </message>
    <message id="plu_import_failed">
        <source>Import failed: %1</source>
        <translation>فشل الاستيراد: %1</translation>
    </message>
    <message id="plu_import_title">
        <source>PLU Import — %1</source>
        <translation>استيراد PLU — %1</translation>
    </message>
    <message id="plu_none_matching">
        <source>No matching records</source>
        <translation>لا توجد سجلات مطابقة</translation>
    </message>
    <message id="plu_none_on_scale">
        <source>No PLU records found on scale</source>
        <translation>لم يتم العثور على سجلات PLU في الميزان</translation>
    </message>
    <message id="plu_notice_failed">
        <source>⚠ %1 synced%2, %3 failed — check scale connection</source>
        <translation>⚠ تمت مزامنة %1%2، وفشل %3 — تحقق من اتصال الميزان</translation>
    </message>
    <message id="plu_notice_more_unconfirmed" numerus="yes">
        <source> (%n more sent without confirmation)</source>
        <translation>
            <numerusform> (ولم يُرسل غيرها دون تأكيد)</numerusform>
            <numerusform> (وسجل آخر أُرسل دون تأكيد)</numerusform>
            <numerusform> (وسجلان آخران أُرسلا دون تأكيد)</numerusform>
            <numerusform> (و%n سجلات أخرى أُرسلت دون تأكيد)</numerusform>
            <numerusform> (و%n سجلًا آخر أُرسل دون تأكيد)</numerusform>
            <numerusform> (و%n سجل آخر أُرسل دون تأكيد)</numerusform>
        </translation>
    </message>
    <message id="plu_notice_synced" numerus="yes">
        <source>✓ Synced %n PLUs to "%1" in %2ms</source>
        <translation>
            <numerusform>✓ لم تتم مزامنة أي PLU مع «%1» خلال %2 مللي ثانية</numerusform>
            <numerusform>✓ تمت مزامنة PLU واحد مع «%1» خلال %2 مللي ثانية</numerusform>
            <numerusform>✓ تمت مزامنة اثنين من PLU مع «%1» خلال %2 مللي ثانية</numerusform>
            <numerusform>✓ تمت مزامنة %n من PLU مع «%1» خلال %2 مللي ثانية</numerusform>
            <numerusform>✓ تمت مزامنة %n من PLU مع «%1» خلال %2 مللي ثانية</numerusform>
            <numerusform>✓ تمت مزامنة %n من PLU مع «%1» خلال %2 مللي ثانية</numerusform>
        </translation>
    </message>
    <message id="plu_notice_unconfirmed" numerus="yes">
        <source>⚠ %n PLUs sent to "%1", none confirmed — check the scale</source>
        <translation>
            <numerusform>⚠ لم يُرسل أي PLU إلى «%1» — تحقق من الميزان</numerusform>
            <numerusform>⚠ أُرسل PLU واحد إلى «%1» دون تأكيد — تحقق من الميزان</numerusform>
            <numerusform>⚠ أُرسل اثنان من PLU إلى «%1» دون أي تأكيد — تحقق من الميزان</numerusform>
            <numerusform>⚠ أُرسل %n من PLU إلى «%1» دون أي تأكيد — تحقق من الميزان</numerusform>
            <numerusform>⚠ أُرسل %n من PLU إلى «%1» دون أي تأكيد — تحقق من الميزان</numerusform>
            <numerusform>⚠ أُرسل %n من PLU إلى «%1» دون أي تأكيد — تحقق من الميزان</numerusform>
        </translation>
    </message>
    <message id="plu_number_heading">
        <source>PLU #</source>
        <translation>رقم PLU</translation>
    </message>
    <message id="plu_records_read" numerus="yes">
        <source>%n records read from scale  %1:%2</source>
        <translation>
            <numerusform>لم يُقرأ أي سجل من الميزان  %1:%2</numerusform>
            <numerusform>سجل واحد مقروء من الميزان  %1:%2</numerusform>
            <numerusform>سجلان مقروءان من الميزان  %1:%2</numerusform>
            <numerusform>%n سجلات مقروءة من الميزان  %1:%2</numerusform>
            <numerusform>%n سجلًا مقروءًا من الميزان  %1:%2</numerusform>
            <numerusform>%n سجل مقروء من الميزان  %1:%2</numerusform>
        </translation>
    </message>
    <message id="plu_sync_explained">
        <source>Pushes all weighed products (with PLU number, name and price) to each configured network scale. Only TCP scales support PLU sync.</source>
        <translation>يرسل جميع المنتجات الموزونة (مع رقم PLU والاسم والسعر) إلى كل ميزان شبكة مهيأ. تدعم موازين TCP وحدها مزامنة PLU.</translation>
    </message>
    <message id="plu_sync_failed">
        <source>PLU sync failed: %1</source>
        <translation>فشلت مزامنة PLU: %1</translation>
    </message>
    <message id="plu_unconfirmed_suffix" numerus="yes">
        <source>, %n unconfirmed</source>
        <translation>
            <numerusform>، لا شيء غير مؤكد</numerusform>
            <numerusform>، واحد غير مؤكد</numerusform>
            <numerusform>، اثنان غير مؤكدين</numerusform>
            <numerusform>، %n غير مؤكدة</numerusform>
            <numerusform>، %n غير مؤكد</numerusform>
            <numerusform>، %n غير مؤكد</numerusform>
        </translation>
    </message>
    <message id="press_scan_devices">
        <source>Press scan to discover devices</source>
        <translation>ابدأ الفحص لاكتشاف الأجهزة</translation>
    </message>
    <message id="press_scan_scales">
        <source>Press Scan LAN to detect network scales</source>
        <translation>اضغط على «فحص الشبكة المحلية» لاكتشاف موازين الشبكة</translation>
    </message>
    <message id="preview_barcode_placeholder">
        <source>QR / Barcode</source>
        <translation>QR / رمز شريطي</translation>
    </message>
    <message id="preview_date_label">
        <source>Date:</source>
        <translation>التاريخ:</translation>
    </message>
    <message id="preview_format_58mm">
        <source>58 mm Thermal</source>
        <translation>حراري 58 مم</translation>
    </message>
    <message id="preview_format_80mm">
        <source>80 mm Thermal</source>
        <translation>حراري 80 مم</translation>
    </message>
    <message id="preview_format_a4">
        <source>A4 Paper</source>
        <translation>ورق A4</translation>
    </message>
    <message id="preview_format_a5">
        <source>A5 Paper</source>
        <translation>ورق A5</translation>
    </message>
    <message id="preview_order_label">
        <source>Order:</source>
        <translation>الطلب:</translation>
    </message>
    <message id="price_above_zero">
        <source>Price must be greater than 0</source>
        <translation>يجب أن يكون السعر أكبر من 0</translation>
    </message>
    <message id="price_below_minimum">
        <source>Price cannot be lower than min price (%1)</source>
        <translation>لا يمكن أن يقل السعر عن السعر الأدنى (%1)</translation>
    </message>
    <message id="print_error_notice">
        <source>Print error: %1</source>
        <translation>خطأ في الطباعة: %1</translation>
    </message>
    <message id="print_failed_notice">
        <source>Print failed: %1</source>
        <translation>فشلت الطباعة: %1</translation>
    </message>
    <message id="print_format_label">
        <source>Format:</source>
        <translation>التنسيق:</translation>
    </message>
    <message id="print_preview_hint">
        <source>Choose how to print or download</source>
        <translation>اختر طريقة الطباعة أو التنزيل</translation>
    </message>
    <message id="print_preview_title">
        <source>Print Preview — %1</source>
        <translation>معاينة الطباعة — %1</translation>
    </message>
    <message id="print_server_path_hint">
        <source>e.g. \\SERVER\PrinterName or //server/printer</source>
        <translation>مثال: \\SERVER\PrinterName أو //server/printer</translation>
    </message>
    <message id="print_thermal">
        <source>Thermal</source>
        <translation>حراري</translation>
    </message>
    <message id="printed_notice">
        <source>Printed successfully</source>
        <translation>تمت الطباعة بنجاح</translation>
    </message>
    <message id="printed_thermal_notice">
        <source>Printed to thermal printer</source>
        <translation>تمت الطباعة على الطابعة الحرارية</translation>
    </message>
    <message id="printer_count" numerus="yes">
        <source>%n printer(s)</source>
        <translation>
            <numerusform>لا طابعات</numerusform>
            <numerusform>طابعة واحدة</numerusform>
            <numerusform>طابعتان</numerusform>
            <numerusform>%n طابعات</numerusform>
            <numerusform>%n طابعة</numerusform>
            <numerusform>%n طابعة</numerusform>
        </translation>
    </message>
    <message id="printer_ip_hint">
        <source>e.g. 192.168.1.100</source>
        <translation>مثال: 192.168.1.100</translation>
    </message>
    <message id="printer_mode_bluetooth">
        <source>Bluetooth</source>
        <translation>بلوتوث</translation>
    </message>
    <message id="printer_mode_installed">
        <source>Installed Printer</source>
        <translation>طابعة مثبتة</translation>
    </message>
    <message id="printer_mode_network_direct">
        <source>Network Direct (TCP/IP)</source>
        <translation>شبكة مباشرة (TCP/IP)</translation>
    </message>
    <message id="printer_mode_print_server">
        <source>Print Server</source>
        <translation>خادم طباعة</translation>
    </message>
    <message id="printer_profile_deleted">
        <source>Profile deleted</source>
        <translation>تم حذف الملف</translation>
    </message>
    <message id="printer_profile_not_deleted">
        <source>Profile not deleted: %1</source>
        <translation>لم يتم حذف الملف: %1</translation>
    </message>
    <message id="printer_profile_not_saved">
        <source>Profile not saved: %1</source>
        <translation>لم يتم حفظ الملف: %1</translation>
    </message>
    <message id="printer_profile_saved">
        <source>Profile "%1" saved</source>
        <translation>تم حفظ الملف «%1»</translation>
    </message>
    <message id="printer_profiles_empty">
        <source>No profiles yet — tap Add Profile</source>
        <translation>لا توجد ملفات بعد — اضغط على «إضافة ملف»</translation>
    </message>
    <message id="printer_profiles_unreadable">
        <source>The printer profiles could not be read (%1). Changes are off, so they are not overwritten.</source>
        <translation>تعذّرت قراءة ملفات الطابعات (%1). التعديلات معطلة حتى لا يتم استبدالها.</translation>
    </message>
    <message id="printers_banner">
        <source>Create named printer profiles for each printing role: Cashier Bill, Kitchen, Administration, Waiter, Stock… Each profile can target an installed OS printer, a network printer, a print server, or Bluetooth.</source>
        <translation>أنشئ ملفات طابعات مسماة لكل دور طباعة: فاتورة الصندوق، المطبخ، الإدارة، النادل، المخزون… يمكن لكل ملف أن يستهدف طابعة مثبتة على النظام أو طابعة شبكة أو خادم طباعة أو بلوتوث.</translation>
    </message>
    <message id="purchase_order_title">
        <source>PO #%1</source>
        <translation>طلبية #%1</translation>
    </message>
    <message id="quantity_above_zero">
        <source>Quantity must be greater than 0</source>
        <translation>يجب أن تكون الكمية أكبر من 0</translation>
    </message>
    <message id="quote_created_notice">
        <source>Quote %1 created successfully!</source>
        <translation>تم إنشاء العرض %1 بنجاح!</translation>
    </message>
    <message id="quote_not_created">
        <source>Failed to create quote: %1</source>
        <translation>تعذّر إنشاء العرض: %1</translation>
    </message>
    <message id="quote_title">
        <source>Quote %1</source>
        <translation>عرض %1</translation>
    </message>
    <message id="read_weight_now">
        <source>Read weight now</source>
        <translation>قراءة الوزن الآن</translation>
    </message>
    <message id="receipt_settings_not_saved">
        <source>Receipt settings not saved: %1</source>
        <translation>لم يتم حفظ إعدادات الإيصال: %1</translation>
    </message>
    <message id="receipt_settings_saved">
        <source>Receipt settings saved</source>
        <translation>تم حفظ إعدادات الإيصال</translation>
    </message>
    <message id="receipt_settings_unreadable">
        <source>The stored receipt settings could not be read (%1). Saving is off, so they are not overwritten.</source>
        <translation>تعذّرت قراءة إعدادات الإيصال المحفوظة (%1). الحفظ معطل حتى لا يتم استبدالها.</translation>
    </message>
    <message id="register_closed_title">
        <source>Register Closed</source>
        <translation>تم إغلاق الصندوق</translation>
    </message>
    <message id="register_is_closed">
        <source>Register is Closed</source>
        <translation>الصندوق مغلق</translation>
    </message>
    <message id="register_session_missing">
        <source>No active register session.</source>
        <translation>لا توجد جلسة صندوق نشطة.</translation>
    </message>
    <message id="reports_cashiers_printed">
        <source>Cashier report printed</source>
        <translation>تمت طباعة تقرير أمناء الصندوق</translation>
    </message>
    <message id="reports_customers_printed">
        <source>Customer report printed</source>
        <translation>تمت طباعة تقرير العملاء</translation>
    </message>
    <message id="reports_orders_average" numerus="yes">
        <source>%n orders  •  avg %1</source>
        <translation>
            <numerusform>لا طلبات  •  المتوسط %1</numerusform>
            <numerusform>طلب واحد  •  المتوسط %1</numerusform>
            <numerusform>طلبان  •  المتوسط %1</numerusform>
            <numerusform>%n طلبات  •  المتوسط %1</numerusform>
            <numerusform>%n طلبًا  •  المتوسط %1</numerusform>
            <numerusform>%n طلب  •  المتوسط %1</numerusform>
        </translation>
    </message>
    <message id="reports_orders_subtotal" numerus="yes">
        <source>%n orders  •  subtotal %1</source>
        <translation>
            <numerusform>لا طلبات  •  المجموع الفرعي &#x200e;%1&#x200e;</numerusform>
            <numerusform>طلب واحد  •  المجموع الفرعي &#x200e;%1&#x200e;</numerusform>
            <numerusform>طلبان  •  المجموع الفرعي &#x200e;%1&#x200e;</numerusform>
            <numerusform>%n طلبات  •  المجموع الفرعي &#x200e;%1&#x200e;</numerusform>
            <numerusform>%n طلبًا  •  المجموع الفرعي &#x200e;%1&#x200e;</numerusform>
            <numerusform>%n طلب  •  المجموع الفرعي &#x200e;%1&#x200e;</numerusform>
        </translation>
    </message>
    <message id="reports_shift_open_chip">
        <source>● Shift open %1</source>
        <translation>● الوردية مفتوحة %1</translation>
    </message>
    <message id="reports_since">
        <source>Since %1</source>
        <translation>منذ %1</translation>
    </message>
    <message id="reports_summary_printed">
        <source>Summary printed</source>
        <translation>تمت طباعة الملخص</translation>
    </message>
    <message id="scale_barcode_example">
        <source>Example: %1%2%3  →  PLU: %4  |  %5: %6 %7</source>
        <translation>مثال: %1%2%3  →  PLU: %4  |  %5: %6 %7</translation>
    </message>
    <message id="scale_connection_embedded">
        <source>Embedded Barcode</source>
        <translation>رمز شريطي مدمج</translation>
    </message>
    <message id="scale_connection_network">
        <source>Network TCP %1:%2</source>
        <translation>شبكة TCP %1:%2</translation>
    </message>
    <message id="scale_connection_serial">
        <source>Serial %1@%2</source>
        <translation>تسلسلي %1@%2</translation>
    </message>
    <message id="scale_ip_hint">
        <source>e.g. 192.168.1.150</source>
        <translation>مثال: 192.168.1.150</translation>
    </message>
    <message id="scale_prefix_tint">
        <source>Prefix: %1</source>
        <translation>البادئة: %1</translation>
    </message>
    <message id="scale_profile_deleted">
        <source>Scale profile deleted</source>
        <translation>تم حذف ملف الميزان</translation>
    </message>
    <message id="scale_profile_not_deleted">
        <source>Scale profile not deleted: %1</source>
        <translation>لم يتم حذف ملف الميزان: %1</translation>
    </message>
    <message id="scale_profile_not_saved">
        <source>Scale not saved: %1</source>
        <translation>لم يتم حفظ الميزان: %1</translation>
    </message>
    <message id="scale_profile_saved">
        <source>Scale "%1" saved</source>
        <translation>تم حفظ الميزان «%1»</translation>
    </message>
    <message id="scale_profiles_empty">
        <source>No scale profiles — tap Add Scale</source>
        <translation>لا توجد ملفات موازين — اضغط على «إضافة ميزان»</translation>
    </message>
    <message id="scale_profiles_unreadable">
        <source>The scale profiles could not be read (%1). Changes are off, so they are not overwritten.</source>
        <translation>تعذّرت قراءة ملفات الموازين (%1). التعديلات معطلة حتى لا يتم استبدالها.</translation>
    </message>
    <message id="scale_read_failed">
        <source>Scale read failed: %1</source>
        <translation>فشلت قراءة الميزان: %1</translation>
    </message>
    <message id="scale_scan_ports">
        <source>Probes ports 8000, 4001, 23 — typical CAS / Mettler / A&amp;D</source>
        <translation>يفحص المنافذ 8000 و4001 و23 — المعتادة لموازين CAS / Mettler / A&amp;D</translation>
    </message>
    <message id="scale_weight_notice">
        <source>Scale "%1": %2</source>
        <translation>الميزان «%1»: %2</translation>
    </message>
    <message id="scales_banner">
        <source>Create one scale profile per physical scale. Multiple LAN scales can coexist — each profile is matched by its barcode prefix. EAN-13 barcodes can embed either Weight (used as qty) or Price.</source>
        <translation>أنشئ ملفًا واحدًا لكل ميزان فعلي. يمكن أن تعمل عدة موازين على الشبكة المحلية معًا — يُتعرَّف على كل ملف ببادئة الرمز الشريطي. يمكن لرموز EAN-13 أن تتضمن إما الوزن (يُستخدم ككمية) أو السعر.</translation>
    </message>
    <message id="scan_added">
        <source>Added %1</source>
        <translation>تمت إضافة %1</translation>
    </message>
    <message id="scan_price_suffix">
        <source> · %1 (price barcode)</source>
        <translation> · %1 (رمز شريطي للسعر)</translation>
    </message>
    <message id="scan_weight_suffix">
        <source> · %1 kg</source>
        <translation> · %1 كغ</translation>
    </message>
    <message id="scanning_subnet">
        <source>Scanning subnet…</source>
        <translation>جارٍ فحص الشبكة الفرعية…</translation>
    </message>
    <message id="select_customer_first">
        <source>Please select a customer first</source>
        <translation>يرجى اختيار عميل أولاً</translation>
    </message>
    <message id="select_option">
        <source>Select Option</source>
        <translation>اختر خيارًا</translation>
    </message>
    <message id="shift_check_failed">
        <source>Failed to check shift: %1</source>
        <translation>تعذّر التحقق من الوردية: %1</translation>
    </message>
    <message id="shift_close_failed">
        <source>Failed to close shift: %1</source>
        <translation>تعذّر إغلاق الوردية: %1</translation>
    </message>
    <message id="shift_closed_message">
        <source>Shift has been successfully closed.</source>
        <translation>تم إغلاق الوردية بنجاح.</translation>
    </message>
    <message id="shift_not_loaded">
        <source>Could not load shift: %1</source>
        <translation>تعذّر تحميل الوردية: %1</translation>
    </message>
    <message id="shift_open_failed">
        <source>Failed to open shift: %1</source>
        <translation>تعذّر فتح الوردية: %1</translation>
    </message>
    <message id="shift_report_title">
        <source>Shift Report — %1</source>
        <translation>تقرير الوردية — %1</translation>
    </message>
    <message id="sku_value">
        <source>SKU: %1</source>
        <translation>SKU: %1</translation>
    </message>
    <message id="staff_role_branch_admin">
        <source>Branch Admin</source>
        <translation>مسؤول الفرع</translation>
    </message>
    <message id="staff_role_branch_admin_description">
        <source>Full branch access excluding ownership</source>
        <translation>وصول كامل إلى الفرع باستثناء الملكية</translation>
    </message>
    <message id="staff_role_branch_manager">
        <source>Branch Manager</source>
        <translation>مدير الفرع</translation>
    </message>
    <message id="staff_role_branch_manager_description">
        <source>Manages staff, inventory and daily ops</source>
        <translation>يدير الموظفين والمخزون والعمليات اليومية</translation>
    </message>
    <message id="staff_role_branch_owner">
        <source>Branch Owner</source>
        <translation>مالك الفرع</translation>
    </message>
    <message id="staff_role_branch_owner_description">
        <source>Owner-level — managed via web panel only</source>
        <translation>مستوى المالك — يُدار من لوحة الويب فقط</translation>
    </message>
    <message id="staff_role_cashier_description">
        <source>Processes sales at the register</source>
        <translation>يُجري عمليات البيع على الصندوق</translation>
    </message>
    <message id="staff_role_waiter_description">
        <source>Takes orders and serves customers</source>
        <translation>يتلقى الطلبات ويخدم العملاء</translation>
    </message>
    <message id="startup_failed">
        <source>Kortiva POS could not start.</source>
        <translation>تعذّر تشغيل Kortiva POS.</translation>
    </message>
    <message id="tcp_scales_empty">
        <source>No configured TCP scales — add a Network TCP scale profile above</source>
        <translation>لا توجد موازين TCP مهيأة — أضف أعلاه ملف ميزان شبكة TCP</translation>
    </message>
    <message id="tenant_placeholder">
        <source>Tenant</source>
        <translation>المؤسسة</translation>
    </message>
    <message id="test_print_failed">
        <source>Test print failed: %1</source>
        <translation>فشلت طباعة الاختبار: %1</translation>
    </message>
    <message id="test_print_label">
        <source>Test print</source>
        <translation>طباعة اختبار</translation>
    </message>
    <message id="test_print_sent">
        <source>Test sent to "%1"</source>
        <translation>تم إرسال الاختبار إلى «%1»</translation>
    </message>
    <message id="test_receipt_printed">
        <source>Test receipt printed</source>
        <translation>تمت طباعة إيصال الاختبار</translation>
    </message>
    <message id="thermal_print_failed_notice">
        <source>Thermal print failed: %1</source>
        <translation>فشلت الطباعة الحرارية: %1</translation>
    </message>
    <message id="thermal_print_missing">
        <source>This document has no thermal print</source>
        <translation>لا توجد طباعة حرارية لهذا المستند</translation>
    </message>
    <message id="transaction_count_stat" numerus="yes">
        <source>%n Transactions</source>
        <translation>
            <numerusform>لا معاملات</numerusform>
            <numerusform>معاملة واحدة</numerusform>
            <numerusform>معاملتان</numerusform>
            <numerusform>%n معاملات</numerusform>
            <numerusform>%n معاملة</numerusform>
            <numerusform>%n معاملة</numerusform>
        </translation>
    </message>
    <message id="unit_code_hint">
        <source>e.g. kg, pcs, l</source>
        <translation>مثال: كغ، قطعة، لتر</translation>
    </message>
    <message id="unit_name_required">
        <source>At least one name required</source>
        <translation>يلزم اسم واحد على الأقل</translation>
    </message>
    <message id="unknown_label">
        <source>Unknown</source>
        <translation>غير معروف</translation>
    </message>
    <message id="unnamed_profile">
        <source>Unnamed</source>
        <translation>بدون اسم</translation>
    </message>
    <message id="upload_logo_tooltip">
        <source>Upload</source>
        <translation>رفع</translation>
    </message>
    <message id="user_number">
        <source>User #%1</source>
        <translation>المستخدم #%1</translation>
    </message>
    <message id="variant_number">
        <source>Variant %1</source>
        <translation>المتغير %1</translation>
    </message>
    <message id="virement_ref_hint">
        <source>Ex: VIR-2026-0001</source>
        <translation>مثال: VIR-2026-0001</translation>
    </message>
    <message id="scheduled_sync_failed">
        <source>Sync: %1</source>
        <translation>المزامنة: %1</translation>
    </message>
    <message id="retail_badge">
        <source>RET</source>
        <translation>تجزئة</translation>
    </message>
    <message id="weight_display_unit">
        <source>KG</source>
        <translation>كغ</translation>
    </message>
    <message id="wholesale_badge">
        <source>WS</source>
        <translation>جملة</translation>
    </message>
    <message id="offline_change_refused">
        <source>A change saved offline was refused by the back office: %1</source>
        <translation>رفض المكتب الخلفي تعديلًا محفوظًا دون اتصال: %1</translation>
    </message>
    <message id="queued_payment_beyond_due">
        <source>This payment is more than the %1 still due once the payments waiting to be sent are counted.</source>
        <translation>هذا الدفع يتجاوز المبلغ المتبقي %1 بعد احتساب الدفعات التي تنتظر الإرسال.</translation>
    </message>
    <message id="po_create_unconfirmed">
        <source>The back office had a problem (status %1) and may have kept this order. Save again: it will not be made twice.</source>
        <translation>واجه المكتب الخلفي مشكلة (الحالة %1) وربما حفظ هذا الطلب. احفظ مرة أخرى: لن يُنشأ مرتين.</translation>
    </message>
    <message id="queued_change_gone">
        <source>This change is no longer waiting: refresh the list.</source>
        <translation>لم يعد هذا التعديل في الانتظار: حدّث القائمة.</translation>
    </message>
    <message id="queued_discard">
        <source>Discard</source>
        <translation>تجاهل</translation>
    </message>
    <message id="queued_discard_question">
        <source>Discard this change? It will not be sent to the back office.</source>
        <translation>تجاهل هذا التعديل؟ لن يُرسل إلى المكتب الخلفي.</translation>
    </message>
    <message id="queued_not_numbered">
        <source>Not numbered yet</source>
        <translation>بدون رقم بعد</translation>
    </message>
    <message id="queued_refused_action">
        <source>See why the back office refused it</source>
        <translation>اعرف سبب رفض المكتب الخلفي</translation>
    </message>
    <message id="queued_refused_badge">
        <source>REFUSED</source>
        <translation>مرفوض</translation>
    </message>
    <message id="queued_refused_close">
        <source>Close</source>
        <translation>إغلاق</translation>
    </message>
    <message id="queued_refused_hint">
        <source>Correct the record and save it to send the correction, send it again as it is, or discard it.</source>
        <translation>صحّح السجل واحفظه لإرسال التصحيح، أو أعد إرساله كما هو، أو تجاهله.</translation>
    </message>
    <message id="queued_refused_intro">
        <source>This change was saved offline. When it was sent, the back office refused it:</source>
        <translation>حُفظ هذا التعديل دون اتصال. وعند إرساله رفضه المكتب الخلفي:</translation>
    </message>
    <message id="queued_refused_tip">
        <source>Refused by the back office: %1</source>
        <translation>رفضه المكتب الخلفي: %1</translation>
    </message>
    <message id="queued_refused_title">
        <source>Refused by the back office</source>
        <translation>رفضه المكتب الخلفي</translation>
    </message>
    <message id="queued_send_again">
        <source>Send again</source>
        <translation>إعادة الإرسال</translation>
    </message>
    <message id="queued_waiting_badge">
        <source>WAITING</source>
        <translation>قيد الانتظار</translation>
    </message>
    <message id="queued_waiting_tip">
        <source>Saved offline — waiting to be sent to the back office</source>
        <translation>محفوظ دون اتصال — في انتظار الإرسال إلى المكتب الخلفي</translation>
    </message>
    <message id="quote_create_unconfirmed">
        <source>The back office had a problem (status %1) and may have kept this quote. Save again: it will not be made twice.</source>
        <translation>واجه المكتب الخلفي مشكلة (الحالة %1) وربما حفظ عرض السعر هذا. احفظ مرة أخرى: لن يُنشأ مرتين.</translation>
    </message>
    <message id="sync_changes_refused" numerus="yes">
        <source>%n change(s) refused by the back office</source>
        <translation>
            <numerusform>لا تعديلات مرفوضة</numerusform>
            <numerusform>تعديل واحد رفضه المكتب الخلفي</numerusform>
            <numerusform>تعديلان رفضهما المكتب الخلفي</numerusform>
            <numerusform>%n تعديلات رفضها المكتب الخلفي</numerusform>
            <numerusform>%n تعديلًا رفضه المكتب الخلفي</numerusform>
            <numerusform>%n تعديل رفضه المكتب الخلفي</numerusform>
        </translation>
    </message>
    <message id="sync_changes_waiting" numerus="yes">
        <source>%n change(s) waiting to be sent</source>
        <translation>
            <numerusform>لا تعديلات في انتظار الإرسال</numerusform>
            <numerusform>تعديل واحد في انتظار الإرسال</numerusform>
            <numerusform>تعديلان في انتظار الإرسال</numerusform>
            <numerusform>%n تعديلات في انتظار الإرسال</numerusform>
            <numerusform>%n تعديلًا في انتظار الإرسال</numerusform>
            <numerusform>%n تعديل في انتظار الإرسال</numerusform>
        </translation>
    </message>
    <message id="offline_changes_sent" numerus="yes">
        <source>%n change(s) saved offline sent to the back office</source>
        <translation>
            <numerusform>لم يُرسل أي تعديل محفوظ دون اتصال</numerusform>
            <numerusform>أُرسل تعديل واحد محفوظ دون اتصال إلى المكتب الخلفي</numerusform>
            <numerusform>أُرسل تعديلان محفوظان دون اتصال إلى المكتب الخلفي</numerusform>
            <numerusform>أُرسلت %n تعديلات محفوظة دون اتصال إلى المكتب الخلفي</numerusform>
            <numerusform>أُرسل %n تعديلًا محفوظًا دون اتصال إلى المكتب الخلفي</numerusform>
            <numerusform>أُرسل %n تعديل محفوظ دون اتصال إلى المكتب الخلفي</numerusform>
        </translation>
    </message>
    <message id="bundle_components_elsewhere">
        <source>Bundle components are chosen in the back office, not at the terminal</source>
        <translation>تُختار مكوّنات الحزمة في المكتب الخلفي، لا على الجهاز</translation>
    </message>
    <message id="bundle_components_title">
        <source>Bundle Components</source>
        <translation>مكوّنات الحزمة</translation>
    </message>
    <message id="category_parent_id">
        <source>Parent ID</source>
        <translation>معرّف الفئة الأم</translation>
    </message>
    <message id="product_category_label">
        <source>Category</source>
        <translation>الفئة</translation>
    </message>
    <message id="description_arabic_label">
        <source>Description (Arabic)</source>
        <translation>الوصف (بالعربية)</translation>
    </message>
    <message id="description_english_label">
        <source>Description (English)</source>
        <translation>الوصف (بالإنجليزية)</translation>
    </message>
    <message id="description_french_label">
        <source>Description (French)</source>
        <translation>الوصف (بالفرنسية)</translation>
    </message>
    <message id="parent_category_label">
        <source>Parent</source>
        <translation>الفئة الأم</translation>
    </message>
    <message id="network_error">
        <source>Network error</source>
        <translation>خطأ في الشبكة</translation>
    </message>
    <message id="parent_none_top_level">
        <source>— None (Top Level) —</source>
        <translation>— بلا (المستوى الأعلى) —</translation>
    </message>
    <message id="product_status_tax">
        <source>%1  ·  TVA %2%</source>
        <translation>%1  ·  الضريبة %2%</translation>
    </message>
    <message id="product_type_bundle">
        <source>📦 Box / Bundle</source>
        <translation>📦 علبة / حزمة</translation>
    </message>
    <message id="product_type_service">
        <source>🔧 Service (No Stock)</source>
        <translation>🔧 خدمة (بلا مخزون)</translation>
    </message>
    <message id="product_type_standard">
        <source>📦 Standard Product</source>
        <translation>📦 منتج عادي</translation>
    </message>
    <message id="product_type_variable">
        <source>🎨 Variable Product</source>
        <translation>🎨 منتج بمتغيرات</translation>
    </message>
    <message id="server_error">
        <source>Server error</source>
        <translation>خطأ في الخادم</translation>
    </message>
    <message id="badge_accepted">
        <source>Accepted</source>
        <translation>مقبول</translation>
    </message>
    <message id="badge_active">
        <source>Active</source>
        <translation>نشط</translation>
    </message>
    <message id="badge_closed">
        <source>Closed</source>
        <translation>مغلق</translation>
    </message>
    <message id="badge_completed">
        <source>Completed</source>
        <translation>مكتمل</translation>
    </message>
    <message id="badge_converted">
        <source>Converted</source>
        <translation>محوَّل</translation>
    </message>
    <message id="badge_expired">
        <source>Expired</source>
        <translation>منتهي الصلاحية</translation>
    </message>
    <message id="badge_inactive">
        <source>Inactive</source>
        <translation>غير نشط</translation>
    </message>
    <message id="badge_open">
        <source>Open</source>
        <translation>مفتوح</translation>
    </message>
    <message id="badge_overdue">
        <source>Overdue</source>
        <translation>متأخر</translation>
    </message>
    <message id="badge_paid">
        <source>Paid</source>
        <translation>مدفوع</translation>
    </message>
    <message id="badge_refunded">
        <source>Refunded</source>
        <translation>مسترجَع</translation>
    </message>
    <message id="badge_rejected">
        <source>Rejected</source>
        <translation>مرفوض</translation>
    </message>
    <message id="badge_sent">
        <source>Sent</source>
        <translation>مُرسَل</translation>
    </message>
    <message id="badge_synced">
        <source>Synced</source>
        <translation>متزامن</translation>
    </message>
    <message id="badge_unpaid">
        <source>Unpaid</source>
        <translation>غير مدفوع</translation>
    </message>
    <message id="stock_adjustment_failed">
        <source>Stock adjustment failed: %1</source>
        <translation>فشل تعديل المخزون: %1</translation>
    </message>
    <message id="stock_tracking_disabled">
        <source>Stock tracking is disabled</source>
        <translation>تتبّع المخزون معطّل</translation>
    </message>
    <message id="stock_tracking_disabled_hint">
        <source>Turn on "%1" in the %2 tab to manage this product's stock</source>
        <translation>فعّل «%1» في تبويب %2 لإدارة مخزون هذا المنتج</translation>
    </message>
    <message id="sync_failed">
        <source>Sync failed</source>
        <translation>فشلت المزامنة</translation>
    </message>
    <message id="unit_centimeter">
        <source>Centimeter</source>
        <translation>سنتيمتر</translation>
    </message>
    <message id="unit_gram">
        <source>Gram</source>
        <translation>غرام</translation>
    </message>
    <message id="unit_kilogram">
        <source>Kilogram</source>
        <translation>كيلوغرام</translation>
    </message>
    <message id="unit_liter">
        <source>Liter</source>
        <translation>لتر</translation>
    </message>
    <message id="unit_meter">
        <source>Meter</source>
        <translation>متر</translation>
    </message>
    <message id="unit_milliliter">
        <source>Milliliter</source>
        <translation>مليلتر</translation>
    </message>
    <message id="unit_name_with_code">
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message id="unit_pieces">
        <source>Pieces</source>
        <translation>قطع</translation>
    </message>
    <message id="unknown_error">
        <source>Unknown error</source>
        <translation>خطأ غير معروف</translation>
    </message>
    <message id="unreachable_server">
        <source>Unable to reach server. Working offline.</source>
        <translation>تعذّر الوصول إلى الخادم. العمل دون اتصال.</translation>
    </message>
    <message id="terminal_disk_full">
        <source>This terminal could not save it: its disk is full. Free some space and try again.</source>
        <translation>تعذّر على هذا الجهاز حفظه: القرص ممتلئ. أفرغ بعض المساحة ثم أعد المحاولة.</translation>
    </message>
    <message id="terminal_not_saved">
        <source>This terminal could not save it: its disk refused the write.</source>
        <translation>تعذّر على هذا الجهاز حفظه: رفض القرص الكتابة.</translation>
    </message>
    <message id="variant_creation_elsewhere">
        <source>Variants are created in the back office, not at the terminal</source>
        <translation>تُنشأ المتغيرات في المكتب الخلفي، لا على الجهاز</translation>
    </message>
    <message id="variant_stock">
        <source>Stock: %1</source>
        <translation>المخزون: %1</translation>
    </message>
    <message id="printed_orders_during_shift" numerus="yes">
        <source>ORDERS DURING SHIFT (%n)</source>
        <translation>
            <numerusform>الطلبات خلال الوردية (%n)</numerusform>
            <numerusform>طلب واحد خلال الوردية</numerusform>
            <numerusform>طلبان خلال الوردية</numerusform>
            <numerusform>%n طلبات خلال الوردية</numerusform>
            <numerusform>%n طلبًا خلال الوردية</numerusform>
            <numerusform>%n طلب خلال الوردية</numerusform>
        </translation>
    </message>
    <message id="customer_not_synced">
        <source>%1 (not synced)</source>
        <translation>%1 (غير متزامن)</translation>
    </message>
    <message id="discount_fixed">
        <source>Fixed</source>
        <translation>مبلغ ثابت</translation>
    </message>
    <message id="discount_percent">
        <source>Percent</source>
        <translation>نسبة مئوية</translation>
    </message>
    <message id="paper_a4_standard">
        <source>A4 Standard</source>
        <translation>A4 قياسي</translation>
    </message>
    <message id="paper_thermal_58">
        <source>Thermal 58mm</source>
        <translation>حراري 58 مم</translation>
    </message>
    <message id="paper_thermal_80">
        <source>Thermal 80mm</source>
        <translation>حراري 80 مم</translation>
    </message>
    <message id="po_add_payment_failed">
        <source>Failed to add payment: %1</source>
        <translation>فشلت إضافة الدفعة: %1</translation>
    </message>
    <message id="po_approve_failed_notice">
        <source>Failed to approve: %1</source>
        <translation>فشل الاعتماد: %1</translation>
    </message>
    <message id="po_cancel_failed">
        <source>Failed to cancel: %1</source>
        <translation>فشل الإلغاء: %1</translation>
    </message>
    <message id="po_cancelled">
        <source>Purchase order cancelled</source>
        <translation>أُلغي أمر الشراء</translation>
    </message>
    <message id="po_create_failed">
        <source>Failed to create: %1</source>
        <translation>فشل الإنشاء: %1</translation>
    </message>
    <message id="po_delete_failed">
        <source>Failed to delete: %1</source>
        <translation>فشل الحذف: %1</translation>
    </message>
    <message id="po_deleted">
        <source>Purchase order deleted</source>
        <translation>حُذف أمر الشراء</translation>
    </message>
    <message id="po_items_received">
        <source>Items received</source>
        <translation>تم استلام الأصناف</translation>
    </message>
    <message id="po_not_found">
        <source>Purchase order not found</source>
        <translation>أمر الشراء غير موجود</translation>
    </message>
    <message id="po_total_ht">
        <source>TOTAL HT</source>
        <translation>المجموع دون ضريبة</translation>
    </message>
    <message id="po_update_failed">
        <source>Failed to update: %1</source>
        <translation>فشل التحديث: %1</translation>
    </message>
    <message id="po_update_order_subtitle">
        <source>Update order #%1</source>
        <translation>تحديث الأمر رقم %1</translation>
    </message>
    <message id="print_settings_saved">
        <source>Print settings saved ✓</source>
        <translation>حُفظت إعدادات الطباعة ✓</translation>
    </message>
    <message id="quote_add_item_title">
        <source>Add Quote Item</source>
        <translation>إضافة بند إلى عرض السعر</translation>
    </message>
    <message id="quote_add_one_item">
        <source>Please add at least one item</source>
        <translation>يُرجى إضافة بند واحد على الأقل</translation>
    </message>
    <message id="quote_col_item">
        <source>Item</source>
        <translation>الصنف</translation>
    </message>
    <message id="quote_col_qty">
        <source>Qty</source>
        <translation>الكمية</translation>
    </message>
    <message id="quote_col_tax">
        <source>Tax %</source>
        <translation>الضريبة %</translation>
    </message>
    <message id="quote_col_unit_price">
        <source>UNIT PRICE</source>
        <translation>سعر الوحدة</translation>
    </message>
    <message id="quote_confirm_save">
        <source>Confirm &amp; Save Quote</source>
        <translation>تأكيد وحفظ عرض السعر</translation>
    </message>
    <message id="quote_copied_clipboard">
        <source>Quote content copied to clipboard (A4 format)</source>
        <translation>نُسخ محتوى عرض السعر إلى الحافظة (بتنسيق A4)</translation>
    </message>
    <message id="quote_create">
        <source>Create Quote</source>
        <translation>إنشاء عرض السعر</translation>
    </message>
    <message id="quote_create_subtitle">
        <source>Create a quote for your customer</source>
        <translation>أنشئ عرض سعر لزبونك</translation>
    </message>
    <message id="quote_created_check">
        <source>Quote created ✓</source>
        <translation>تم إنشاء عرض السعر ✓</translation>
    </message>
    <message id="quote_customer">
        <source>Customer</source>
        <translation>الزبون</translation>
    </message>
    <message id="quote_date">
        <source>Quote Date</source>
        <translation>تاريخ عرض السعر</translation>
    </message>
    <message id="quote_details_title">
        <source>Quote Details</source>
        <translation>تفاصيل عرض السعر</translation>
    </message>
    <message id="quote_discount">
        <source>Discount</source>
        <translation>الخصم</translation>
    </message>
    <message id="quote_discount_type">
        <source>Disc. Type</source>
        <translation>نوع الخصم</translation>
    </message>
    <message id="quote_download_export">
        <source>Download / Export</source>
        <translation>تنزيل / تصدير</translation>
    </message>
    <message id="quote_edit_item_title">
        <source>Edit Item</source>
        <translation>تعديل البند</translation>
    </message>
    <message id="quote_edit_title">
        <source>Edit Quote</source>
        <translation>تعديل عرض السعر</translation>
    </message>
    <message id="quote_items_heading">
        <source>QUOTE ITEMS</source>
        <translation>بنود عرض السعر</translation>
    </message>
    <message id="quote_no_products_loaded">
        <source>No products loaded. Make sure the catalog is synced.</source>
        <translation>لم تُحمَّل أي منتجات. تأكد من مزامنة الكتالوج.</translation>
    </message>
    <message id="quote_notes_hint">
        <source>Internal notes...</source>
        <translation>ملاحظات داخلية...</translation>
    </message>
    <message id="quote_preview_date">
        <source>Date</source>
        <translation>التاريخ</translation>
    </message>
    <message id="quote_preview_title">
        <source>Quote Preview</source>
        <translation>معاينة عرض السعر</translation>
    </message>
    <message id="quote_print">
        <source>Print Quote</source>
        <translation>طباعة عرض السعر</translation>
    </message>
    <message id="quote_print_settings">
        <source>Print Settings</source>
        <translation>إعدادات الطباعة</translation>
    </message>
    <message id="quote_qty_price_positive">
        <source>Quantity and price must be &gt; 0</source>
        <translation>يجب أن تكون الكمية والسعر أكبر من 0</translation>
    </message>
    <message id="quote_save_error">
        <source>Error: %1</source>
        <translation>خطأ: %1</translation>
    </message>
    <message id="quote_search_products_hint">
        <source>Search products by name or SKU...</source>
        <translation>ابحث عن المنتجات بالاسم أو رمز SKU...</translation>
    </message>
    <message id="quote_select_product">
        <source>Select product...</source>
        <translation>اختر منتجًا...</translation>
    </message>
    <message id="quote_tax_rate">
        <source>Tax Rate %</source>
        <translation>نسبة الضريبة %</translation>
    </message>
    <message id="quote_tax_tva">
        <source>Tax (TVA)</source>
        <translation>الضريبة (ض.ق.م)</translation>
    </message>
    <message id="quote_terms">
        <source>Terms &amp; Conditions</source>
        <translation>الشروط والأحكام</translation>
    </message>
    <message id="quote_terms_hint">
        <source>Payment terms...</source>
        <translation>شروط الدفع...</translation>
    </message>
    <message id="quote_unit_price">
        <source>Unit Price</source>
        <translation>سعر الوحدة</translation>
    </message>
    <message id="quote_update">
        <source>Update Quote</source>
        <translation>تحديث عرض السعر</translation>
    </message>
    <message id="quote_update_subtitle">
        <source>Update quote #%1</source>
        <translation>تحديث عرض السعر رقم %1</translation>
    </message>
    <message id="quote_updated_check">
        <source>Quote updated ✓</source>
        <translation>تم تحديث عرض السعر ✓</translation>
    </message>
    <message id="quote_valid_qty_price">
        <source>Please enter valid quantity and price</source>
        <translation>يُرجى إدخال كمية وسعر صالحين</translation>
    </message>
    <message id="quote_valid_until">
        <source>Valid Until</source>
        <translation>صالح حتى</translation>
    </message>
    <message id="quote_valid_until_before">
        <source>The valid until date cannot be before the quote date</source>
        <translation>لا يمكن أن يسبق تاريخ انتهاء الصلاحية تاريخ عرض السعر</translation>
    </message>
    <message id="quote_view_subtitle">
        <source>View quote #%1</source>
        <translation>الاطلاع على عرض السعر رقم %1</translation>
    </message>
    <message id="tva_percent">
        <source>TVA %</source>
        <translation>ض.ق.م %</translation>
    </message>
    <message id="walk_in">
        <source>Walk-in</source>
        <translation>زبون عابر</translation>
    </message>
    <message id="walk_in_customer_hint">
        <source>Walk-in customer...</source>
        <translation>زبون عابر...</translation>
    </message>
    <message id="po_receive_items_failed">
        <source>Failed to receive items: %1</source>
        <translation>فشل استلام الأصناف: %1</translation>
    </message>
    <message id="po_pack_units" numerus="yes">
        <source>%1 · %n units</source>
        <translation>
            <numerusform>%1 · لا وحدات</numerusform>
            <numerusform>%1 · وحدة واحدة</numerusform>
            <numerusform>%1 · وحدتان</numerusform>
            <numerusform>%1 · %n وحدات</numerusform>
            <numerusform>%1 · %n وحدةً</numerusform>
            <numerusform>%1 · %n وحدة</numerusform>
        </translation>
    </message>
    <message id="po_enter_quantity_above_zero">
        <source>Enter a quantity above 0</source>
        <translation>أدخل كمية أكبر من 0</translation>
    </message>
    <message id="po_nothing_left_to_receive">
        <source>Nothing left to receive</source>
        <translation>لم يبقَ شيء للاستلام</translation>
    </message>
    <message id="po_only_left_to_receive">
        <source>Only %1 left to receive</source>
        <translation>لم يبقَ للاستلام سوى %1</translation>
    </message>
    <message id="po_received_line">
        <source>Received %1 × %2 ✓</source>
        <translation>تم استلام %1 × %2 ✓</translation>
    </message>
    <message id="history_detail_given_back">
        <source>Given back</source>
        <translation>المُرجَع للعميل</translation>
    </message>
    <message id="purchase_order_waiting_to_be_sent">
        <source>This purchase order is waiting to be sent; try again once it has reached the back office.</source>
        <translation>أمر الشراء هذا في انتظار الإرسال؛ أعد المحاولة بعد وصوله إلى المكتب الخلفي.</translation>
    </message>
    <message id="quote_waiting_to_be_sent">
        <source>This quote is waiting to be sent; try again once it has reached the back office.</source>
        <translation>عرض السعر هذا في انتظار الإرسال؛ أعد المحاولة بعد وصوله إلى المكتب الخلفي.</translation>
    </message>
    <message id="invoices_fetch_failed">
        <source>Failed to fetch invoices</source>
        <translation>تعذّر جلب الفواتير</translation>
    </message>
    <message id="network_error_detail">
        <source>Network error: %1</source>
        <translation>خطأ في الشبكة: %1</translation>
    </message>
    <message id="internet_connection_missing">
        <source>No internet connection. Please check your network.</source>
        <translation>لا يوجد اتصال بالإنترنت. يرجى التحقق من الشبكة.</translation>
    </message>
    <message id="invoice_payment_record_failed">
        <source>Failed to record payment</source>
        <translation>تعذّر تسجيل الدفعة</translation>
    </message>
    <message id="purchase_order_approve_failed">
        <source>Failed to approve purchase order</source>
        <translation>تعذّر اعتماد أمر الشراء</translation>
    </message>
    <message id="purchase_order_cancel_failed">
        <source>Failed to cancel purchase order</source>
        <translation>تعذّر إلغاء أمر الشراء</translation>
    </message>
    <message id="purchase_orders_fetch_failed">
        <source>Failed to fetch purchase orders</source>
        <translation>تعذّر جلب أوامر الشراء</translation>
    </message>
    <message id="purchase_payment_failed">
        <source>Failed to add payment</source>
        <translation>تعذّرت إضافة الدفعة</translation>
    </message>
    <message id="purchase_receive_failed">
        <source>Failed to receive items</source>
        <translation>تعذّر استلام الأصناف</translation>
    </message>
    <message id="quote_convert_failed">
        <source>Failed to convert quote</source>
        <translation>تعذّر تحويل عرض السعر</translation>
    </message>
    <message id="quote_not_convertible">
        <source>Quote cannot be converted: %1</source>
        <translation>لا يمكن تحويل عرض السعر: %1</translation>
    </message>
    <message id="quotes_fetch_failed">
        <source>Failed to fetch quotes</source>
        <translation>تعذّر جلب عروض الأسعار</translation>
    </message>
    <message id="request_refused">
        <source>the request was refused</source>
        <translation>رُفض الطلب</translation>
    </message>
    <message id="saved_offline_will_sync">
        <source>Saved offline — will sync automatically when connected.</source>
        <translation>حُفظ دون اتصال — ستتم المزامنة تلقائيًا عند الاتصال.</translation>
    </message>
    <message id="server_refused_it">
        <source>the server refused it</source>
        <translation>رفضه الخادم</translation>
    </message>
    <message id="shift_summary_refused">
        <source>Failed to get shift summary</source>
        <translation>تعذّر الحصول على ملخص الوردية</translation>
    </message>
    <message id="suppliers_fetch_failed">
        <source>Failed to fetch suppliers</source>
        <translation>تعذّر جلب الموردين</translation>
    </message>
    <message id="validation_error_detail">
        <source>Validation error: %1</source>
        <translation>خطأ في التحقق: %1</translation>
    </message>
    <message id="cash_transaction_refused">
        <source>Failed to add cash transaction</source>
        <translation>تعذّرت إضافة حركة الصندوق</translation>
    </message>
    <message id="shift_close_refused">
        <source>Failed to close shift</source>
        <translation>تعذّر إغلاق الوردية</translation>
    </message>
    <message id="shift_open_refused">
        <source>Failed to open shift</source>
        <translation>تعذّر فتح الوردية</translation>
    </message>
    <message id="price_mode_ht">
        <source>HT</source>
        <translation>دون ضريبة</translation>
    </message>
    <message id="price_mode_ttc">
        <source>TTC</source>
        <translation>مع الضريبة</translation>
    </message>
    <message id="quote_col_disc">
        <source>DISC</source>
        <translation>الخصم</translation>
    </message>
    <message id="quote_total_discount">
        <source>DISCOUNT</source>
        <translation>الخصم</translation>
    </message>
    <message id="stock_alert_low">
        <source>LOW</source>
        <translation>منخفض</translation>
    </message>
    <message id="stock_alert_ok">
        <source>OK</source>
        <translation>جيد</translation>
    </message>
    <message id="stock_alert_out">
        <source>OUT</source>
        <translation>نفد</translation>
    </message>
    <message id="totals_tva">
        <source>TVA</source>
        <translation>ض.ق.م</translation>
    </message>
    <message id="value_not_available">
        <source>N/A</source>
        <translation>غير متوفر</translation>
    </message>
    <message id="vat_tick">
        <source>TVA</source>
        <translation>ض.ق.م</translation>
    </message>
    <message id="categories_fetch_failed">
        <source>Failed to fetch categories</source>
        <translation>تعذّر جلب الفئات</translation>
    </message>
    <message id="category_create_failed">
        <source>Failed to create category</source>
        <translation>تعذّر إنشاء الفئة</translation>
    </message>
    <message id="category_delete_failed">
        <source>Failed to delete category</source>
        <translation>تعذّر حذف الفئة</translation>
    </message>
    <message id="category_id_label">
        <source>ID</source>
        <translation>المعرّف</translation>
    </message>
    <message id="category_update_failed">
        <source>Failed to update category</source>
        <translation>تعذّر تعديل الفئة</translation>
    </message>
    <message id="invoice_create_failed">
        <source>Failed to create invoice</source>
        <translation>تعذّر إنشاء الفاتورة</translation>
    </message>
    <message id="invoice_delete_failed">
        <source>Failed to delete invoice</source>
        <translation>تعذّر حذف الفاتورة</translation>
    </message>
    <message id="invoice_update_failed">
        <source>Failed to update invoice</source>
        <translation>تعذّر تعديل الفاتورة</translation>
    </message>
    <message id="terminal_configuration_missing">
        <source>No terminal configuration is stored on this device.</source>
        <translation>لا توجد إعدادات جهاز محفوظة هنا.</translation>
    </message>
    <message id="preview_tax_id_line">
        <source>ICE: %1</source>
        <translation>المعرّف الموحد للمقاولة (ICE): %1</translation>
    </message>
    <message id="product_create_failed">
        <source>Failed to create product</source>
        <translation>تعذّر إنشاء المنتج</translation>
    </message>
    <message id="product_delete_failed">
        <source>Failed to delete product</source>
        <translation>تعذّر حذف المنتج</translation>
    </message>
    <message id="product_update_failed">
        <source>Failed to update product</source>
        <translation>تعذّر تعديل المنتج</translation>
    </message>
    <message id="products_fetch_failed">
        <source>Failed to fetch products</source>
        <translation>تعذّر جلب المنتجات</translation>
    </message>
    <message id="quote_create_failed">
        <source>Failed to create quote</source>
        <translation>تعذّر إنشاء عرض السعر</translation>
    </message>
    <message id="quote_delete_failed">
        <source>Failed to delete quote</source>
        <translation>تعذّر حذف عرض السعر</translation>
    </message>
    <message id="quote_update_failed">
        <source>Failed to update quote</source>
        <translation>تعذّر تعديل عرض السعر</translation>
    </message>
    <message id="stock_adjust_failed">
        <source>Failed to adjust stock</source>
        <translation>تعذّر تعديل المخزون</translation>
    </message>
    <message id="terminal_token_missing">
        <source>The terminal's API token is missing.</source>
        <translation>رمز API الخاص بالجهاز مفقود.</translation>
    </message>
    <message id="unit_create_failed">
        <source>Failed to create unit</source>
        <translation>تعذّر إنشاء الوحدة</translation>
    </message>
    <message id="unit_delete_failed">
        <source>Failed to delete unit</source>
        <translation>تعذّر حذف الوحدة</translation>
    </message>
    <message id="unit_update_failed">
        <source>Failed to update unit</source>
        <translation>تعذّر تعديل الوحدة</translation>
    </message>
    <message id="units_fetch_failed">
        <source>Failed to fetch units</source>
        <translation>تعذّر جلب الوحدات</translation>
    </message>
    <message id="user_create_failed">
        <source>Failed to create user</source>
        <translation>تعذّر إنشاء المستخدم</translation>
    </message>
    <message id="user_delete_failed">
        <source>Failed to delete user</source>
        <translation>تعذّر حذف المستخدم</translation>
    </message>
    <message id="user_update_failed">
        <source>Failed to update user</source>
        <translation>تعذّر تعديل المستخدم</translation>
    </message>
    <message id="users_fetch_failed">
        <source>Failed to fetch users</source>
        <translation>تعذّر جلب المستخدمين</translation>
    </message>
    <message id="users_reply_invalid">
        <source>Invalid response format</source>
        <translation>صيغة رد غير صالحة</translation>
    </message>
    <message id="users_reply_unexpected">
        <source>Unexpected response format</source>
        <translation>صيغة رد غير متوقعة</translation>
    </message>
    <message id="users_sync_failed">
        <source>Failed to sync users</source>
        <translation>تعذّرت مزامنة المستخدمين</translation>
    </message>
    <message id="movement_drop">
        <source>Drop</source>
        <translation>سحب</translation>
    </message>
    <message id="movement_float">
        <source>Float</source>
        <translation>مبلغ افتتاحي</translation>
    </message>
    <message id="movement_payout">
        <source>Payout</source>
        <translation>صرف</translation>
    </message>
    <message id="movement_refund">
        <source>Refund</source>
        <translation>استرجاع</translation>
    </message>
    <message id="movement_sale">
        <source>Sale</source>
        <translation>بيع</translation>
    </message>
    <message id="tax_rate_choice">
        <source>TVA %1%</source>
        <translation>ض.ق.م %1%</translation>
    </message>
    <message id="tax_rate_exempt">
        <source>Exempt (0%)</source>
        <translation>معفى (0%)</translation>
    </message>
    <message id="purchase_order_create_failed">
        <source>Failed to create purchase order</source>
        <translation>تعذّر إنشاء أمر الشراء</translation>
    </message>
    <message id="purchase_order_delete_failed">
        <source>Failed to delete purchase order</source>
        <translation>تعذّر حذف أمر الشراء</translation>
    </message>
    <message id="purchase_order_update_failed">
        <source>Failed to update purchase order</source>
        <translation>تعذّر تعديل أمر الشراء</translation>
    </message>
    <message id="server_record_without_id">
        <source>The back office sent a record without its id</source>
        <translation>أرسل المكتب الخلفي سجلًا بلا معرّف</translation>
    </message>
    <message id="users_synced">
        <source>Synced</source>
        <translation>تمت المزامنة</translation>
    </message>
    <message id="validation_failed">
        <source>Validation failed</source>
        <translation>فشل التحقق</translation>
    </message>
    <message id="category_create_unconfirmed">
        <source>The back office had a problem (status %1) and may have kept this category. Save again: it will not be made twice.</source>
        <translation>واجه المكتب الخلفي مشكلة (الحالة %1) وربما حفظ هذه الفئة. احفظ مرة أخرى: لن تُنشأ مرتين.</translation>
    </message>
    <message id="invoice_payment_unconfirmed">
        <source>The back office had a problem (status %1) and may have taken this payment. Record it again: it will not be taken twice.</source>
        <translation>واجه المكتب الخلفي مشكلة (الحالة %1) وربما سجّل هذه الدفعة. سجّلها مرة أخرى: لن تُحتسب مرتين.</translation>
    </message>
    <message id="po_payment_unconfirmed">
        <source>The back office had a problem (status %1) and may have taken this payment. Record it again: it will not be taken twice.</source>
        <translation>واجه المكتب الخلفي مشكلة (الحالة %1) وربما سجّل هذه الدفعة. سجّلها مرة أخرى: لن تُحتسب مرتين.</translation>
    </message>
    <message id="po_approve_unconfirmed">
        <source>The back office had a problem (status %1) and may have approved this order. Approve it again: it will not be done twice.</source>
        <translation>واجه المكتب الخلفي مشكلة (الحالة %1) وربما وافق على هذا الطلب. وافق عليه مرة أخرى: لن تتم الموافقة عليه مرتين.</translation>
    </message>
    <message id="po_receive_unconfirmed">
        <source>The back office had a problem (status %1) and may have counted these goods. Receive them again: they will not be counted twice.</source>
        <translation>واجه المكتب الخلفي مشكلة (الحالة %1) وربما احتسب هذه البضائع. استلمها مرة أخرى: لن تُحتسب مرتين.</translation>
    </message>
    <message id="product_create_unconfirmed">
        <source>The back office had a problem (status %1) and may have kept this product. Save again: it will not be made twice.</source>
        <translation>واجه المكتب الخلفي مشكلة (الحالة %1) وربما حفظ هذا المنتج. احفظ مرة أخرى: لن يُنشأ مرتين.</translation>
    </message>
    <message id="unit_create_unconfirmed">
        <source>The back office had a problem (status %1) and may have kept this unit. Save again: it will not be made twice.</source>
        <translation>واجه المكتب الخلفي مشكلة (الحالة %1) وربما حفظ هذه الوحدة. احفظ مرة أخرى: لن تُنشأ مرتين.</translation>
    </message>
    <message id="user_create_unconfirmed">
        <source>The back office had a problem (status %1) and may have kept this user. Save again: it will not be made twice.</source>
        <translation>واجه المكتب الخلفي مشكلة (الحالة %1) وربما حفظ هذا المستخدم. احفظ مرة أخرى: لن يُنشأ مرتين.</translation>
    </message>
    <message id="category_made_as_first_sent">
        <source>The category was made as “%1”. Your changes were not saved: edit it to change them.</source>
        <translation>أُنشئت الفئة باسم «%1». لم تُحفظ تعديلاتك: عدّل الفئة لإجرائها.</translation>
    </message>
    <message id="create_queued_as_first_sent">
        <source>Kept offline as “%1”, as first sent, to sync when connected. Your changes were not saved.</source>
        <translation>حُفظ دون اتصال باسم «%1» كما أُرسل أول مرة، وستتم مزامنته عند الاتصال. لم تُحفظ تعديلاتك.</translation>
    </message>
    <message id="product_made_as_first_sent">
        <source>The product was made as “%1”. Your changes were not saved: edit it to change them.</source>
        <translation>أُنشئ المنتج باسم «%1». لم تُحفظ تعديلاتك: عدّل المنتج لإجرائها.</translation>
    </message>
    <message id="unit_made_as_first_sent">
        <source>The unit was made as “%1”. Your changes were not saved: edit it to change them.</source>
        <translation>أُنشئت الوحدة باسم «%1». لم تُحفظ تعديلاتك: عدّل الوحدة لإجرائها.</translation>
    </message>
    <message id="user_made_as_first_sent">
        <source>The user was made as “%1”. Your changes were not saved: edit the user to change them.</source>
        <translation>أُنشئ المستخدم باسم «%1». لم تُحفظ تعديلاتك: عدّل المستخدم لإجرائها.</translation>
    </message>
    <message id="payment_queued_as_first_sent">
        <source>Payment of %1 saved offline as it was first sent, to sync when connected; the changes to the form were not sent.</source>
        <translation>حُفظت دفعة بمبلغ %1 دون اتصال كما أُرسلت أول مرة، وستتم المزامنة عند الاتصال؛ لم تُرسل التعديلات على النموذج.</translation>
    </message>
    <message id="payment_recorded_as_first_sent">
        <source>Payment of %1 recorded as it was first sent; the changes to the form were not sent.</source>
        <translation>سُجّلت دفعة بمبلغ %1 كما أُرسلت أول مرة؛ لم تُرسل التعديلات على النموذج.</translation>
    </message>
    <message id="po_received_as_first_sent">
        <source>Received %1 × %2 as it was first sent; the change to the quantity was not sent.</source>
        <translation>تم استلام %1 × %2 كما أُرسل أول مرة؛ لم يُرسل تعديل الكمية.</translation>
    </message>
    <message id="list_may_be_out_of_date">
        <source>These figures may be out of date: the back office may have made a change that is not shown yet. They are read again when it answers.</source>
        <translation>قد لا تكون هذه الأرقام محدّثة: ربما أجرى المكتب الخلفي تغييراً لا يظهر بعد. ستُقرأ من جديد عندما يستجيب.</translation>
    </message>
    <message id="balance_may_be_out_of_date">
        <source>This balance may be out of date: the back office may have taken a payment that is not shown yet.</source>
        <translation>قد لا يكون هذا الرصيد محدّثاً: ربما سجّل المكتب الخلفي دفعة لا تظهر بعد.</translation>
    </message>
    <message id="figures_may_be_out_of_date">
        <source>These figures may be out of date: the back office may have made a change that is not shown yet.</source>
        <translation>قد لا تكون هذه الأرقام محدّثة: ربما أجرى المكتب الخلفي تغييراً لا يظهر بعد.</translation>
    </message>
    <message id="pending_may_be_out_of_date">
        <source>What is still to come may be out of date: the back office may have counted goods that are not shown yet.</source>
        <translation>قد لا تكون الكمية المتبقية محدّثة: ربما احتسب المكتب الخلفي بضائع لا تظهر بعد.</translation>
    </message>
    <message id="category_create_unconfirmed_untold">
        <source>No clear answer came from the back office, which may have kept this category. Save again: it will not be made twice.</source>
        <translation>لم يصل رد واضح من المكتب الخلفي، وربما حفظ هذه الفئة. احفظ مرة أخرى: لن تُنشأ مرتين.</translation>
    </message>
    <message id="invoice_payment_unconfirmed_untold">
        <source>No clear answer came from the back office, which may have taken this payment. Record it again: it will not be taken twice.</source>
        <translation>لم يصل رد واضح من المكتب الخلفي، وربما سجّل هذه الدفعة. سجّلها مرة أخرى: لن تُحتسب مرتين.</translation>
    </message>
    <message id="po_approve_unconfirmed_untold">
        <source>No clear answer came from the back office, which may have approved this order. Approve it again: it will not be done twice.</source>
        <translation>لم يصل رد واضح من المكتب الخلفي، وربما وافق على هذا الطلب. وافق عليه مرة أخرى: لن تتم الموافقة عليه مرتين.</translation>
    </message>
    <message id="po_create_unconfirmed_untold">
        <source>No clear answer came from the back office, which may have kept this order. Save again: it will not be made twice.</source>
        <translation>لم يصل رد واضح من المكتب الخلفي، وربما حفظ هذا الطلب. احفظ مرة أخرى: لن يُنشأ مرتين.</translation>
    </message>
    <message id="po_made_as_first_sent">
        <source>The purchase order was made as “%1”. Your changes were not saved: edit it to change them.</source>
        <translation>أُنشئ أمر الشراء باسم «%1». لم تُحفظ تعديلاتك: عدّل أمر الشراء لإجرائها.</translation>
    </message>
    <message id="po_payment_unconfirmed_untold">
        <source>No clear answer came from the back office, which may have taken this payment. Record it again: it will not be taken twice.</source>
        <translation>لم يصل رد واضح من المكتب الخلفي، وربما سجّل هذه الدفعة. سجّلها مرة أخرى: لن تُحتسب مرتين.</translation>
    </message>
    <message id="po_receive_unconfirmed_untold">
        <source>No clear answer came from the back office, which may have counted these goods. Receive them again: they will not be counted twice.</source>
        <translation>لم يصل رد واضح من المكتب الخلفي، وربما احتسب هذه البضائع. استلمها مرة أخرى: لن تُحتسب مرتين.</translation>
    </message>
    <message id="product_create_unconfirmed_untold">
        <source>No clear answer came from the back office, which may have kept this product. Save again: it will not be made twice.</source>
        <translation>لم يصل رد واضح من المكتب الخلفي، وربما حفظ هذا المنتج. احفظ مرة أخرى: لن يُنشأ مرتين.</translation>
    </message>
    <message id="quote_create_unconfirmed_untold">
        <source>No clear answer came from the back office, which may have kept this quote. Save again: it will not be made twice.</source>
        <translation>لم يصل رد واضح من المكتب الخلفي، وربما حفظ عرض السعر هذا. احفظ مرة أخرى: لن يُنشأ مرتين.</translation>
    </message>
    <message id="quote_made_as_first_sent">
        <source>The quote was made as “%1”. Your changes were not saved: edit it to change them.</source>
        <translation>أُنشئ عرض السعر باسم «%1». لم تُحفظ تعديلاتك: عدّل عرض السعر لإجرائها.</translation>
    </message>
    <message id="unit_create_unconfirmed_untold">
        <source>No clear answer came from the back office, which may have kept this unit. Save again: it will not be made twice.</source>
        <translation>لم يصل رد واضح من المكتب الخلفي، وربما حفظ هذه الوحدة. احفظ مرة أخرى: لن تُنشأ مرتين.</translation>
    </message>
    <message id="user_create_unconfirmed_untold">
        <source>No clear answer came from the back office, which may have kept this user. Save again: it will not be made twice.</source>
        <translation>لم يصل رد واضح من المكتب الخلفي، وربما حفظ هذا المستخدم. احفظ مرة أخرى: لن يُنشأ مرتين.</translation>
    </message>
</context>
</TS>
