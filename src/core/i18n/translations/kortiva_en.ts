<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name></name>
    <message id="save">
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message id="save_settings">
        <source>Save Settings</source>
        <translation>Save Settings</translation>
    </message>
    <message id="cancel">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="confirm">
        <source>Confirm</source>
        <translation>Confirm</translation>
    </message>
    <message id="delete">
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message id="edit">
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message id="close">
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message id="back">
        <source>Back</source>
        <translation>Back</translation>
    </message>
    <message id="refresh">
        <source>Refresh</source>
        <translation>Refresh</translation>
    </message>
    <message id="search_verb">
        <source>Search</source>
        <translation>Search</translation>
    </message>
    <message id="loading">
        <source>Loading...</source>
        <translation>Loading...</translation>
    </message>
    <message id="error">
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message id="yes">
        <source>Yes</source>
        <translation>Yes</translation>
    </message>
    <message id="no">
        <source>No</source>
        <translation>No</translation>
    </message>
    <message id="all">
        <source>All</source>
        <translation>All</translation>
    </message>
    <message id="general">
        <source>General</source>
        <translation>General</translation>
    </message>
    <message id="language">
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message id="currency">
        <source>Currency</source>
        <translation>Currency</translation>
    </message>
    <message id="theme_color">
        <source>Theme Color</source>
        <translation>Theme Color</translation>
    </message>
    <message id="receipt">
        <source>Receipt</source>
        <translation>Receipt</translation>
    </message>
    <message id="printers">
        <source>Printers</source>
        <translation>Printers</translation>
    </message>
    <message id="hardware">
        <source>Hardware</source>
        <translation>Hardware</translation>
    </message>
    <message id="scale">
        <source>Scale</source>
        <translation>Scale</translation>
    </message>
    <message id="terminal">
        <source>Terminal</source>
        <translation>Terminal</translation>
    </message>
    <message id="about">
        <source>About</source>
        <translation>About</translation>
    </message>
    <message id="products">
        <source>Products</source>
        <translation>Products</translation>
    </message>
    <message id="categories">
        <source>Categories</source>
        <translation>Categories</translation>
    </message>
    <message id="orders">
        <source>Orders</source>
        <translation>Orders</translation>
    </message>
    <message id="total">
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message id="subtotal">
        <source>Subtotal</source>
        <translation>Subtotal</translation>
    </message>
    <message id="tax">
        <source>Tax</source>
        <translation>Tax</translation>
    </message>
    <message id="cash">
        <source>Cash</source>
        <translation>Cash</translation>
    </message>
    <message id="card">
        <source>Card</source>
        <translation>Card</translation>
    </message>
    <message id="amount_paid">
        <source>Amount Paid</source>
        <translation>Amount Paid</translation>
    </message>
    <message id="remove">
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
    <message id="quantity">
        <source>Quantity</source>
        <translation>Quantity</translation>
    </message>
    <message id="price">
        <source>Price</source>
        <translation>Price</translation>
    </message>
    <message id="barcode">
        <source>Barcode</source>
        <translation>Barcode</translation>
    </message>
    <message id="description">
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message id="edit_product">
        <source>Edit Product</source>
        <translation>Edit Product</translation>
    </message>
    <message id="delete_product">
        <source>Delete Product</source>
        <translation>Delete Product</translation>
    </message>
    <message id="inventory">
        <source>Inventory</source>
        <translation>Inventory</translation>
    </message>
    <message id="adjust_stock">
        <source>Adjust Stock</source>
        <translation>Adjust Stock</translation>
    </message>
    <message id="units">
        <source>Units</source>
        <translation>Units</translation>
    </message>
    <message id="users">
        <source>Users</source>
        <translation>Users</translation>
    </message>
    <message id="name">
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message id="email">
        <source>Email</source>
        <translation>Email</translation>
    </message>
    <message id="role">
        <source>Role</source>
        <translation>Role</translation>
    </message>
    <message id="password">
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message id="edit_user">
        <source>Edit User</source>
        <translation>Edit User</translation>
    </message>
    <message id="enter_pin">
        <source>Enter PIN</source>
        <translation>Enter PIN</translation>
    </message>
    <message id="open_register">
        <source>Open Register</source>
        <translation>Open Register</translation>
    </message>
    <message id="close_register">
        <source>Close Register</source>
        <translation>Close Register</translation>
    </message>
    <message id="active">
        <source>Active</source>
        <translation>Active</translation>
    </message>
    <message id="enabled">
        <source>Enabled</source>
        <translation>Enabled</translation>
    </message>
    <message id="disabled">
        <source>Disabled</source>
        <translation>Disabled</translation>
    </message>
    <message id="notes">
        <source>Notes</source>
        <translation>Notes</translation>
    </message>
    <message id="user_created">
        <source>User created</source>
        <translation>User created</translation>
    </message>
    <message id="user_updated">
        <source>User updated</source>
        <translation>User updated</translation>
    </message>
    <message id="user_deleted">
        <source>User deleted</source>
        <translation>User deleted</translation>
    </message>
    <message id="saved_offline">
        <source>Saved offline — will sync when connected</source>
        <translation>Saved offline — will sync when connected</translation>
    </message>
    <message id="confirm_delete_msg">
        <source>Are you sure you want to delete this item?</source>
        <translation>Are you sure you want to delete this item?</translation>
    </message>
    <message id="branch_manager_role_note">
        <source>Branch managers can only manage cashier and waiter accounts.</source>
        <translation>Branch managers can only manage cashier and waiter accounts.</translation>
    </message>
    <message id="no_products">
        <source>No products</source>
        <translation>No products</translation>
    </message>
    <message id="no_categories">
        <source>No categories</source>
        <translation>No categories</translation>
    </message>
    <message id="no_users">
        <source>No users found</source>
        <translation>No users found</translation>
    </message>
    <message id="retry">
        <source>Retry</source>
        <translation>Retry</translation>
    </message>
    <message id="convert">
        <source>Convert</source>
        <translation>Convert</translation>
    </message>
    <message id="record">
        <source>Record</source>
        <translation>Record</translation>
    </message>
    <message id="replace">
        <source>Replace</source>
        <translation>Replace</translation>
    </message>
    <message id="resume">
        <source>Resume</source>
        <translation>Resume</translation>
    </message>
    <message id="select_your_profile">
        <source>Select your profile</source>
        <translation>Select your profile</translation>
    </message>
    <message id="choose_account_subtitle">
        <source>Choose an account to sign in with your PIN.</source>
        <translation>Choose an account to sign in with your PIN.</translation>
    </message>
    <message id="syncing_users">
        <source>Syncing users...</source>
        <translation>Syncing users...</translation>
    </message>
    <message id="sync_users">
        <source>Sync Users</source>
        <translation>Sync Users</translation>
    </message>
    <message id="sync_to_load_accounts">
        <source>Sync from the server to load accounts.</source>
        <translation>Sync from the server to load accounts.</translation>
    </message>
    <message id="role_owner">
        <source>Owner</source>
        <translation>Owner</translation>
    </message>
    <message id="role_admin">
        <source>Admin</source>
        <translation>Admin</translation>
    </message>
    <message id="role_manager">
        <source>Manager</source>
        <translation>Manager</translation>
    </message>
    <message id="role_cashier">
        <source>Cashier</source>
        <translation>Cashier</translation>
    </message>
    <message id="role_waiter">
        <source>Waiter</source>
        <translation>Waiter</translation>
    </message>
    <message id="held_tickets_title">
        <source>Held Tickets</source>
        <translation>Held Tickets</translation>
    </message>
    <message id="no_held_orders">
        <source>No held tickets</source>
        <translation>No held tickets</translation>
    </message>
    <message id="ticket_label">
        <source>Ticket</source>
        <translation>Ticket</translation>
    </message>
    <message id="opening_cash_in_drawer">
        <source>Opening cash in the drawer</source>
        <translation>Opening cash in the drawer</translation>
    </message>
    <message id="no_float">
        <source>No Float</source>
        <translation>No Float</translation>
    </message>
    <message id="order_history">
        <source>Order History</source>
        <translation>Order History</translation>
    </message>
    <message id="history">
        <source>History</source>
        <translation>History</translation>
    </message>
    <message id="total_loaded">
        <source>Total loaded</source>
        <translation>Total loaded</translation>
    </message>
    <message id="load_more">
        <source>Load more orders</source>
        <translation>Load more orders</translation>
    </message>
    <message id="reprint_receipt">
        <source>Reprint Receipt</source>
        <translation>Reprint Receipt</translation>
    </message>
    <message id="copy_reference">
        <source>Copy Reference</source>
        <translation>Copy Reference</translation>
    </message>
    <message id="sync_catalog">
        <source>Sync Catalog</source>
        <translation>Sync Catalog</translation>
    </message>
    <message id="cash_drop_payout">
        <source>Cash Drop / Payout</source>
        <translation>Cash Drop / Payout</translation>
    </message>
    <message id="switch_user">
        <source>Switch User</source>
        <translation>Switch User</translation>
    </message>
    <message id="lock_screen">
        <source>Lock Screen</source>
        <translation>Lock Screen</translation>
    </message>
    <message id="register_required_message">
        <source>Open the register to start selling.</source>
        <translation>Open the register to start selling.</translation>
    </message>
    <message id="replace_cart_title">
        <source>Replace Cart?</source>
        <translation>Replace Cart?</translation>
    </message>
    <message id="replace_cart_message">
        <source>The cart is not empty. Replace its contents with this order?</source>
        <translation>The cart is not empty. Replace its contents with this order?</translation>
    </message>
    <message id="try_adjusting_search_filter">
        <source>Try adjusting your search or filter.</source>
        <translation>Try adjusting your search or filter.</translation>
    </message>
    <message id="weight_unit_badge">
        <source>kg</source>
        <translation>kg</translation>
    </message>
    <message id="product_options_badge">
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message id="quotes">
        <source>Quotes</source>
        <translation>Quotes</translation>
    </message>
    <message id="delete_quote_title">
        <source>Delete Quote</source>
        <translation>Delete Quote</translation>
    </message>
    <message id="convert_to_invoice_title">
        <source>Convert to Invoice</source>
        <translation>Convert to Invoice</translation>
    </message>
    <message id="invoices">
        <source>Invoices</source>
        <translation>Invoices</translation>
    </message>
    <message id="delete_invoice_title">
        <source>Delete Invoice</source>
        <translation>Delete Invoice</translation>
    </message>
    <message id="field_amount">
        <source>Amount</source>
        <translation>Amount</translation>
    </message>
    <message id="field_payment_method">
        <source>Payment Method</source>
        <translation>Payment Method</translation>
    </message>
    <message id="filter_all">
        <source>All</source>
        <translation>All</translation>
    </message>
    <message id="filter_unpaid">
        <source>Unpaid</source>
        <translation>Unpaid</translation>
    </message>
    <message id="filter_partial">
        <source>Partial</source>
        <translation>Partial</translation>
    </message>
    <message id="filter_paid">
        <source>Paid</source>
        <translation>Paid</translation>
    </message>
    <message id="purchases">
        <source>Purchases</source>
        <translation>Purchases</translation>
    </message>
    <message id="shifts">
        <source>Shifts</source>
        <translation>Shifts</translation>
    </message>
    <message id="new_purchase_order">
        <source>New Purchase Order</source>
        <translation>New Purchase Order</translation>
    </message>
    <message id="edit_purchase_order">
        <source>Edit Purchase Order</source>
        <translation>Edit Purchase Order</translation>
    </message>
    <message id="purchase_order_subtitle">
        <source>Order products from a supplier</source>
        <translation>Order products from a supplier</translation>
    </message>
    <message id="failed_to_load_data">
        <source>Failed to load data</source>
        <translation>Failed to load data</translation>
    </message>
    <message id="field_supplier">
        <source>Supplier</source>
        <translation>Supplier</translation>
    </message>
    <message id="field_supplier_hint">
        <source>Select a supplier</source>
        <translation>Select a supplier</translation>
    </message>
    <message id="field_reference">
        <source>Reference</source>
        <translation>Reference</translation>
    </message>
    <message id="validate_required">
        <source>Required</source>
        <translation>Required</translation>
    </message>
    <message id="auto_generated">
        <source>Auto-generated</source>
        <translation>Auto-generated</translation>
    </message>
    <message id="field_status">
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message id="status_draft">
        <source>Draft</source>
        <translation>Draft</translation>
    </message>
    <message id="status_pending">
        <source>Pending</source>
        <translation>Pending</translation>
    </message>
    <message id="status_approved">
        <source>Approved</source>
        <translation>Approved</translation>
    </message>
    <message id="status_ordered">
        <source>Ordered</source>
        <translation>Ordered</translation>
    </message>
    <message id="status_received">
        <source>Received</source>
        <translation>Received</translation>
    </message>
    <message id="status_partial">
        <source>Partial</source>
        <translation>Partial</translation>
    </message>
    <message id="status_cancelled">
        <source>Cancelled</source>
        <translation>Cancelled</translation>
    </message>
    <message id="field_order_date">
        <source>Order Date</source>
        <translation>Order Date</translation>
    </message>
    <message id="field_expected_delivery">
        <source>Expected Delivery</source>
        <translation>Expected Delivery</translation>
    </message>
    <message id="field_invoice_number">
        <source>Invoice Number</source>
        <translation>Invoice Number</translation>
    </message>
    <message id="optional_hint">
        <source>Optional</source>
        <translation>Optional</translation>
    </message>
    <message id="field_notes">
        <source>Notes</source>
        <translation>Notes</translation>
    </message>
    <message id="notes_hint">
        <source>Add notes...</source>
        <translation>Add notes...</translation>
    </message>
    <message id="section_order_items">
        <source>Order Items</source>
        <translation>Order Items</translation>
    </message>
    <message id="catalog">
        <source>Catalog</source>
        <translation>Catalog</translation>
    </message>
    <message id="add_item">
        <source>Add Item</source>
        <translation>Add Item</translation>
    </message>
    <message id="col_product_variant">
        <source>PRODUCT / VARIANT</source>
        <translation>PRODUCT / VARIANT</translation>
    </message>
    <message id="col_stock">
        <source>STOCK</source>
        <translation>STOCK</translation>
    </message>
    <message id="col_qty">
        <source>QTY</source>
        <translation>QTY</translation>
    </message>
    <message id="col_cost_ht">
        <source>COST HT</source>
        <translation>COST HT</translation>
    </message>
    <message id="col_line_total">
        <source>LINE TOTAL</source>
        <translation>LINE TOTAL</translation>
    </message>
    <message id="no_items_added_yet">
        <source>No items added yet</source>
        <translation>No items added yet</translation>
    </message>
    <message id="browse_catalog">
        <source>Browse Catalog</source>
        <translation>Browse Catalog</translation>
    </message>
    <message id="add_manually">
        <source>Add Manually</source>
        <translation>Add Manually</translation>
    </message>
    <message id="update_order">
        <source>Update Order</source>
        <translation>Update Order</translation>
    </message>
    <message id="create_order">
        <source>Create Order</source>
        <translation>Create Order</translation>
    </message>
    <message id="field_product">
        <source>Product</source>
        <translation>Product</translation>
    </message>
    <message id="field_quantity">
        <source>Quantity</source>
        <translation>Quantity</translation>
    </message>
    <message id="field_unit_cost_ht">
        <source>Unit Cost HT</source>
        <translation>Unit Cost HT</translation>
    </message>
    <message id="field_unit_type">
        <source>Unit Type</source>
        <translation>Unit Type</translation>
    </message>
    <message id="field_units_per_pack">
        <source>Units per Pack</source>
        <translation>Units per Pack</translation>
    </message>
    <message id="snack_please_select_product">
        <source>Please select a product</source>
        <translation>Please select a product</translation>
    </message>
    <message id="snack_invalid_qty_cost">
        <source>Enter a valid quantity and cost</source>
        <translation>Enter a valid quantity and cost</translation>
    </message>
    <message id="snack_please_select_supplier">
        <source>Please select a supplier</source>
        <translation>Please select a supplier</translation>
    </message>
    <message id="snack_add_at_least_one_item">
        <source>Add at least one item</source>
        <translation>Add at least one item</translation>
    </message>
    <message id="snack_po_updated">
        <source>Purchase order updated</source>
        <translation>Purchase order updated</translation>
    </message>
    <message id="snack_po_draft_saved">
        <source>Purchase order saved as draft</source>
        <translation>Purchase order saved as draft</translation>
    </message>
    <message id="snack_po_created">
        <source>Purchase order created</source>
        <translation>Purchase order created</translation>
    </message>
    <message id="field_payment">
        <source>Payment</source>
        <translation>Payment</translation>
    </message>
    <message id="field_vat">
        <source>VAT</source>
        <translation>VAT</translation>
    </message>
    <message id="search_products_sku">
        <source>Search products by name or SKU</source>
        <translation>Search products by name or SKU</translation>
    </message>
    <message id="select_product_hint">
        <source>Select a product</source>
        <translation>Select a product</translation>
    </message>
    <message id="item_added">
        <source>Item added</source>
        <translation>Item added</translation>
    </message>
    <message id="payment_cash">
        <source>Cash</source>
        <translation>Cash</translation>
    </message>
    <message id="payment_card">
        <source>Card</source>
        <translation>Card</translation>
    </message>
    <message id="payment_cheque">
        <source>Chèque</source>
        <translation>Chèque</translation>
    </message>
    <message id="payment_virement">
        <source>Virement</source>
        <translation>Virement</translation>
    </message>
    <message id="payment_credit">
        <source>Crédit</source>
        <translation>Crédit</translation>
    </message>
    <message id="checkout_title">
        <source>Checkout</source>
        <translation>Checkout</translation>
    </message>
    <message id="confirm_payment">
        <source>Confirm Payment</source>
        <translation>Confirm Payment</translation>
    </message>
    <message id="select_customer_for_credit">
        <source>Select a customer for credit</source>
        <translation>Select a customer for credit</translation>
    </message>
    <message id="summary_original">
        <source>Original</source>
        <translation>Original</translation>
    </message>
    <message id="summary_difference">
        <source>Difference</source>
        <translation>Difference</translation>
    </message>
    <message id="amount_tendered">
        <source>Amount Tendered</source>
        <translation>Amount Tendered</translation>
    </message>
    <message id="reset_label">
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message id="checkout_title_refund">
        <source>Refund</source>
        <translation>Refund</translation>
    </message>
    <message id="checkout_subtitle_payment">
        <source>Choose a payment method and confirm</source>
        <translation>Choose a payment method and confirm</translation>
    </message>
    <message id="checkout_subtitle_refund">
        <source>Choose how to refund the customer</source>
        <translation>Choose how to refund the customer</translation>
    </message>
    <message id="amount_to_pay">
        <source>Amount to Pay</source>
        <translation>Amount to Pay</translation>
    </message>
    <message id="amount_to_refund">
        <source>Amount to Refund</source>
        <translation>Amount to Refund</translation>
    </message>
    <message id="change_label">
        <source>Change</source>
        <translation>Change</translation>
    </message>
    <message id="remaining_to_pay">
        <source>Remaining to Pay</source>
        <translation>Remaining to Pay</translation>
    </message>
    <message id="payment_mode_title">
        <source>Payment Method</source>
        <translation>Payment Method</translation>
    </message>
    <message id="no_customer_selected">
        <source>No customer selected</source>
        <translation>No customer selected</translation>
    </message>
    <message id="balance_prefix">
        <source>Balance:</source>
        <translation>Balance:</translation>
    </message>
    <message id="denominations_label">
        <source>Banknotes</source>
        <translation>Banknotes</translation>
    </message>
    <message id="refund_confirmed_info">
        <source>Confirming records the refund against the original order.</source>
        <translation>Confirming records the refund against the original order.</translation>
    </message>
    <message id="payment_via_mode_info">
        <source>The full amount is paid by the selected method.</source>
        <translation>The full amount is paid by the selected method.</translation>
    </message>
    <message id="credit_requires_client">
        <source>Credit requires a customer</source>
        <translation>Credit requires a customer</translation>
    </message>
    <message id="partial_payment_requires_client">
        <source>A partial payment requires a customer</source>
        <translation>A partial payment requires a customer</translation>
    </message>
    <message id="credit_payment_requires_client">
        <source>Select a customer to pay on credit</source>
        <translation>Select a customer to pay on credit</translation>
    </message>
    <message id="cheque_details_label">
        <source>Cheque Details</source>
        <translation>Cheque Details</translation>
    </message>
    <message id="cheque_number_label">
        <source>Cheque Number</source>
        <translation>Cheque Number</translation>
    </message>
    <message id="cheque_due_date_label">
        <source>Cheque Due Date</source>
        <translation>Cheque Due Date</translation>
    </message>
    <message id="virement_reference_title">
        <source>Bank Transfer Details</source>
        <translation>Bank Transfer Details</translation>
    </message>
    <message id="virement_ref_label">
        <source>Transfer Reference</source>
        <translation>Transfer Reference</translation>
    </message>
    <message id="confirm_refund">
        <source>Confirm Refund</source>
        <translation>Confirm Refund</translation>
    </message>
    <message id="current_order">
        <source>Current Order</source>
        <translation>Current Order</translation>
    </message>
    <message id="cart_empty">
        <source>The cart is empty</source>
        <translation>The cart is empty</translation>
    </message>
    <message id="cart_empty_hint">
        <source>Add products from the catalog or scan a barcode</source>
        <translation>Add products from the catalog or scan a barcode</translation>
    </message>
    <message id="pay_now">
        <source>Pay Now</source>
        <translation>Pay Now</translation>
    </message>
    <message id="process_refund">
        <source>Process Refund</source>
        <translation>Process Refund</translation>
    </message>
    <message id="hold">
        <source>Hold</source>
        <translation>Hold</translation>
    </message>
    <message id="tickets">
        <source>Tickets</source>
        <translation>Tickets</translation>
    </message>
    <message id="quote">
        <source>Quote</source>
        <translation>Quote</translation>
    </message>
    <message id="clear">
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message id="search_products_hint">
        <source>Search products or scan a barcode...</source>
        <translation>Search products or scan a barcode...</translation>
    </message>
    <message id="save_general_settings">
        <source>Save General Settings</source>
        <translation>Save General Settings</translation>
    </message>
    <message id="choose_accent_hint">
        <source>Choose the accent color of the interface</source>
        <translation>Choose the accent color of the interface</translation>
    </message>
    <message id="selected">
        <source>Selected</source>
        <translation>Selected</translation>
    </message>
    <message id="general_settings_saved">
        <source>General settings saved</source>
        <translation>General settings saved</translation>
    </message>
    <message id="locked">
        <source>Locked</source>
        <translation>Locked</translation>
    </message>
    <message id="enter_pin_to_unlock">
        <source>Enter PIN to unlock</source>
        <translation>Enter PIN to unlock</translation>
    </message>
    <message id="unlock">
        <source>Unlock</source>
        <translation>Unlock</translation>
    </message>
    <message id="retail_label">
        <source>Retail</source>
        <translation>Retail</translation>
    </message>
    <message id="wholesale_label">
        <source>Wholesale</source>
        <translation>Wholesale</translation>
    </message>
    <message id="update_label">
        <source>Update</source>
        <translation>Update</translation>
    </message>
    <message id="cash_transaction_title">
        <source>Cash Transaction</source>
        <translation>Cash Transaction</translation>
    </message>
    <message id="cash_drop_label">
        <source>Cash Drop</source>
        <translation>Cash Drop</translation>
    </message>
    <message id="cash_payout_label">
        <source>Cash Payout</source>
        <translation>Cash Payout</translation>
    </message>
    <message id="enter_valid_amount">
        <source>Enter a valid amount</source>
        <translation>Enter a valid amount</translation>
    </message>
    <message id="cash_drop_hint">
        <source>Cash taken out of the register for safekeeping</source>
        <translation>Cash taken out of the register for safekeeping</translation>
    </message>
    <message id="cash_payout_hint">
        <source>Cash paid out of the register for an expense</source>
        <translation>Cash paid out of the register for an expense</translation>
    </message>
    <message id="description_optional_label">
        <source>Description (optional)</source>
        <translation>Description (optional)</translation>
    </message>
    <message id="enter_weight_label">
        <source>Enter Weight</source>
        <translation>Enter Weight</translation>
    </message>
    <message id="shift_summary_title">
        <source>Shift Summary</source>
        <translation>Shift Summary</translation>
    </message>
    <message id="duration_label">
        <source>Duration</source>
        <translation>Duration</translation>
    </message>
    <message id="orders_count_label">
        <source>Orders</source>
        <translation>Orders</translation>
    </message>
    <message id="opening_float_label">
        <source>Opening Float</source>
        <translation>Opening Float</translation>
    </message>
    <message id="cash_sales_label">
        <source>Cash Sales</source>
        <translation>Cash Sales</translation>
    </message>
    <message id="cash_refunds_label">
        <source>Cash Refunds</source>
        <translation>Cash Refunds</translation>
    </message>
    <message id="cash_drops_label">
        <source>Cash Drops</source>
        <translation>Cash Drops</translation>
    </message>
    <message id="cash_payouts_label">
        <source>Cash Payouts</source>
        <translation>Cash Payouts</translation>
    </message>
    <message id="expected_cash_label">
        <source>Expected Cash</source>
        <translation>Expected Cash</translation>
    </message>
    <message id="total_sales_label">
        <source>Total Sales</source>
        <translation>Total Sales</translation>
    </message>
    <message id="by_payment_method_label">
        <source>By Payment Method</source>
        <translation>By Payment Method</translation>
    </message>
    <message id="count_cash_drawer_label">
        <source>Count the Cash in the Drawer</source>
        <translation>Count the Cash in the Drawer</translation>
    </message>
    <message id="notes_optional_hint">
        <source>Notes (optional)</source>
        <translation>Notes (optional)</translation>
    </message>
    <message id="select_customer_title">
        <source>Select Customer</source>
        <translation>Select Customer</translation>
    </message>
    <message id="search_customer_hint">
        <source>Search by name or phone...</source>
        <translation>Search by name or phone...</translation>
    </message>
    <message id="new_customer_label">
        <source>New Customer</source>
        <translation>New Customer</translation>
    </message>
    <message id="add_new_customer_title">
        <source>Add New Customer</source>
        <translation>Add New Customer</translation>
    </message>
    <message id="phone_label">
        <source>Phone</source>
        <translation>Phone</translation>
    </message>
    <message id="no_phone">
        <source>No phone</source>
        <translation>No phone</translation>
    </message>
    <message id="new_user_label">
        <source>New User</source>
        <translation>New User</translation>
    </message>
    <message id="update_user_info">
        <source>Update the user's details</source>
        <translation>Update the user's details</translation>
    </message>
    <message id="add_team_member">
        <source>Add a team member</source>
        <translation>Add a team member</translation>
    </message>
    <message id="full_name_label">
        <source>Full Name</source>
        <translation>Full Name</translation>
    </message>
    <message id="save_changes_label">
        <source>Save Changes</source>
        <translation>Save Changes</translation>
    </message>
    <message id="create_user_label">
        <source>Create User</source>
        <translation>Create User</translation>
    </message>
    <message id="password_leave_blank">
        <source>Password (leave blank to keep it)</source>
        <translation>Password (leave blank to keep it)</translation>
    </message>
    <message id="pin_code_optional_label">
        <source>PIN Code (optional)</source>
        <translation>PIN Code (optional)</translation>
    </message>
    <message id="pin_code_pos_helper">
        <source>4-digit PIN used to sign in at the register</source>
        <translation>4-digit PIN used to sign in at the register</translation>
    </message>
    <message id="at_least_one_name_required">
        <source>Enter at least one name</source>
        <translation>Enter at least one name</translation>
    </message>
    <message id="code_label">
        <source>Code</source>
        <translation>Code</translation>
    </message>
    <message id="none_option">
        <source>— None —</source>
        <translation>— None —</translation>
    </message>
    <message id="multiply_label">
        <source>Multiply</source>
        <translation>Multiply</translation>
    </message>
    <message id="divide_label">
        <source>Divide</source>
        <translation>Divide</translation>
    </message>
    <message id="value_label">
        <source>Value</source>
        <translation>Value</translation>
    </message>
    <message id="create_unit_label">
        <source>Create Unit</source>
        <translation>Create Unit</translation>
    </message>
    <message id="code_required">
        <source>Code is required</source>
        <translation>Code is required</translation>
    </message>
    <message id="branch_management">
        <source>Branch Management</source>
        <translation>Branch Management</translation>
    </message>
    <message id="new_product">
        <source>New Product</source>
        <translation>New Product</translation>
    </message>
    <message id="category_updated">
        <source>Category updated</source>
        <translation>Category updated</translation>
    </message>
    <message id="category_created">
        <source>Category created</source>
        <translation>Category created</translation>
    </message>
    <message id="category_deleted">
        <source>Category deleted</source>
        <translation>Category deleted</translation>
    </message>
    <message id="product_updated">
        <source>Product updated</source>
        <translation>Product updated</translation>
    </message>
    <message id="product_created">
        <source>Product created</source>
        <translation>Product created</translation>
    </message>
    <message id="product_deleted">
        <source>Product deleted</source>
        <translation>Product deleted</translation>
    </message>
    <message id="unit_created">
        <source>Unit created</source>
        <translation>Unit created</translation>
    </message>
    <message id="unit_updated">
        <source>Unit updated</source>
        <translation>Unit updated</translation>
    </message>
    <message id="unit_deleted">
        <source>Unit deleted</source>
        <translation>Unit deleted</translation>
    </message>
    <message id="receipt_printed">
        <source>Receipt printed</source>
        <translation>Receipt printed</translation>
    </message>
    <message id="reference_copied">
        <source>Reference copied</source>
        <translation>Reference copied</translation>
    </message>
    <message id="sku_copied">
        <source>SKU copied</source>
        <translation>SKU copied</translation>
    </message>
    <message id="converting_to_invoice">
        <source>Converting to invoice...</source>
        <translation>Converting to invoice...</translation>
    </message>
    <message id="quote_deleted_snack">
        <source>Quote deleted</source>
        <translation>Quote deleted</translation>
    </message>
    <message id="enter_valid_quantity">
        <source>Enter a valid quantity</source>
        <translation>Enter a valid quantity</translation>
    </message>
    <message id="saved_offline_title">
        <source>Saved Offline</source>
        <translation>Saved Offline</translation>
    </message>
    <message id="you_are_offline">
        <source>You are offline</source>
        <translation>You are offline</translation>
    </message>
    <message id="unable_to_load">
        <source>Unable to load</source>
        <translation>Unable to load</translation>
    </message>
    <message id="check_connection_hint">
        <source>Check your connection and try again.</source>
        <translation>Check your connection and try again.</translation>
    </message>
    <message id="changes_queued_hint">
        <source>Your changes will sync automatically when the connection returns.</source>
        <translation>Your changes will sync automatically when the connection returns.</translation>
    </message>
    <message id="delete_category_title">
        <source>Delete Category</source>
        <translation>Delete Category</translation>
    </message>
    <message id="delete_unit_title">
        <source>Delete Unit</source>
        <translation>Delete Unit</translation>
    </message>
    <message id="cannot_be_undone">
        <source>This cannot be undone.</source>
        <translation>This cannot be undone.</translation>
    </message>
    <message id="weighed">
        <source>Weighed</source>
        <translation>Weighed</translation>
    </message>
    <message id="low_stock">
        <source>Low Stock</source>
        <translation>Low Stock</translation>
    </message>
    <message id="out_of_stock">
        <source>Out of Stock</source>
        <translation>Out of Stock</translation>
    </message>
    <message id="value">
        <source>Value</source>
        <translation>Value</translation>
    </message>
    <message id="synced">
        <source>Synced</source>
        <translation>Synced</translation>
    </message>
    <message id="pending">
        <source>Pending</source>
        <translation>Pending</translation>
    </message>
    <message id="revenue">
        <source>Revenue</source>
        <translation>Revenue</translation>
    </message>
    <message id="accepted">
        <source>Accepted</source>
        <translation>Accepted</translation>
    </message>
    <message id="expired">
        <source>Expired</source>
        <translation>Expired</translation>
    </message>
    <message id="paid">
        <source>Paid</source>
        <translation>Paid</translation>
    </message>
    <message id="unpaid">
        <source>Unpaid</source>
        <translation>Unpaid</translation>
    </message>
    <message id="overdue">
        <source>Overdue</source>
        <translation>Overdue</translation>
    </message>
    <message id="balance_stat">
        <source>Balance</source>
        <translation>Balance</translation>
    </message>
    <message id="total_shifts">
        <source>Total Shifts</source>
        <translation>Total Shifts</translation>
    </message>
    <message id="open_stat">
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message id="closed_stat">
        <source>Closed</source>
        <translation>Closed</translation>
    </message>
    <message id="no_inventory">
        <source>No stock data</source>
        <translation>No stock data</translation>
    </message>
    <message id="no_units_empty">
        <source>No units yet</source>
        <translation>No units yet</translation>
    </message>
    <message id="no_orders_found">
        <source>No orders found</source>
        <translation>No orders found</translation>
    </message>
    <message id="no_matching_orders">
        <source>No matching orders</source>
        <translation>No matching orders</translation>
    </message>
    <message id="no_matching_quotes">
        <source>No matching quotes</source>
        <translation>No matching quotes</translation>
    </message>
    <message id="load_quotes_hint">
        <source>Refresh to load the quotes.</source>
        <translation>Refresh to load the quotes.</translation>
    </message>
    <message id="no_matching_invoices">
        <source>No matching invoices</source>
        <translation>No matching invoices</translation>
    </message>
    <message id="load_invoices_hint">
        <source>Refresh to load the invoices.</source>
        <translation>Refresh to load the invoices.</translation>
    </message>
    <message id="no_shifts">
        <source>No shifts</source>
        <translation>No shifts</translation>
    </message>
    <message id="copy_sku">
        <source>Copy SKU</source>
        <translation>Copy SKU</translation>
    </message>
    <message id="view_shift_report">
        <source>View Shift Report</source>
        <translation>View Shift Report</translation>
    </message>
    <message id="print_shift_report">
        <source>Print Shift Report</source>
        <translation>Print Shift Report</translation>
    </message>
    <message id="record_payment_tip">
        <source>Record Payment</source>
        <translation>Record Payment</translation>
    </message>
    <message id="col_tax">
        <source>TAX</source>
        <translation>TAX</translation>
    </message>
    <message id="col_status">
        <source>STATUS</source>
        <translation>STATUS</translation>
    </message>
    <message id="col_actions">
        <source>ACTIONS</source>
        <translation>ACTIONS</translation>
    </message>
    <message id="col_products">
        <source>PRODUCTS</source>
        <translation>PRODUCTS</translation>
    </message>
    <message id="col_order">
        <source>ORDER</source>
        <translation>ORDER</translation>
    </message>
    <message id="col_items">
        <source>ITEMS</source>
        <translation>ITEMS</translation>
    </message>
    <message id="col_payment">
        <source>PAYMENT</source>
        <translation>PAYMENT</translation>
    </message>
    <message id="col_subtotal">
        <source>SUBTOTAL</source>
        <translation>SUBTOTAL</translation>
    </message>
    <message id="col_total">
        <source>TOTAL</source>
        <translation>TOTAL</translation>
    </message>
    <message id="col_date">
        <source>DATE</source>
        <translation>DATE</translation>
    </message>
    <message id="col_reference">
        <source>REFERENCE</source>
        <translation>REFERENCE</translation>
    </message>
    <message id="col_customer">
        <source>CUSTOMER</source>
        <translation>CUSTOMER</translation>
    </message>
    <message id="col_valid_until">
        <source>VALID UNTIL</source>
        <translation>VALID UNTIL</translation>
    </message>
    <message id="col_created">
        <source>CREATED</source>
        <translation>CREATED</translation>
    </message>
    <message id="col_cashier">
        <source>CASHIER</source>
        <translation>CASHIER</translation>
    </message>
    <message id="col_opened">
        <source>OPENED</source>
        <translation>OPENED</translation>
    </message>
    <message id="col_closed_col">
        <source>CLOSED</source>
        <translation>CLOSED</translation>
    </message>
    <message id="col_opening">
        <source>OPENING</source>
        <translation>OPENING</translation>
    </message>
    <message id="col_expected">
        <source>EXPECTED</source>
        <translation>EXPECTED</translation>
    </message>
    <message id="col_actual">
        <source>ACTUAL</source>
        <translation>ACTUAL</translation>
    </message>
    <message id="col_diff">
        <source>DIFF.</source>
        <translation>DIFF.</translation>
    </message>
    <message id="adjust_stock_type">
        <source>Adjustment Type</source>
        <translation>Adjustment Type</translation>
    </message>
    <message id="add_stock">
        <source>Add Stock</source>
        <translation>Add Stock</translation>
    </message>
    <message id="remove_stock">
        <source>Remove Stock</source>
        <translation>Remove Stock</translation>
    </message>
    <message id="set_stock">
        <source>Set Stock</source>
        <translation>Set Stock</translation>
    </message>
    <message id="new_quantity">
        <source>New Quantity</source>
        <translation>New Quantity</translation>
    </message>
    <message id="apply">
        <source>Apply</source>
        <translation>Apply</translation>
    </message>
    <message id="units_suffix">
        <source>units</source>
        <translation>units</translation>
    </message>
    <message id="balance_due">
        <source>Balance Due</source>
        <translation>Balance Due</translation>
    </message>
    <message id="enter_valid_amount_payment">
        <source>Enter a valid payment amount</source>
        <translation>Enter a valid payment amount</translation>
    </message>
    <message id="amount_exceeds_balance">
        <source>The amount exceeds the balance due</source>
        <translation>The amount exceeds the balance due</translation>
    </message>
    <message id="record_btn">
        <source>Record</source>
        <translation>Record</translation>
    </message>
    <message id="min_price">
        <source>Min. Price</source>
        <translation>Min. Price</translation>
    </message>
    <message id="wholesale">
        <source>Wholesale</source>
        <translation>Wholesale</translation>
    </message>
    <message id="tax_rate">
        <source>Tax Rate</source>
        <translation>Tax Rate</translation>
    </message>
    <message id="variants_label">
        <source>Variants</source>
        <translation>Variants</translation>
    </message>
    <message id="items_label">
        <source>Items</source>
        <translation>Items</translation>
    </message>
    <message id="managers_cannot_edit_owners">
        <source>Managers cannot edit owner accounts</source>
        <translation>Managers cannot edit owner accounts</translation>
    </message>
    <message id="reprint">
        <source>Reprint</source>
        <translation>Reprint</translation>
    </message>
    <message id="payment_progress">
        <source>Payment Progress</source>
        <translation>Payment Progress</translation>
    </message>
    <message id="filter_draft">
        <source>Draft</source>
        <translation>Draft</translation>
    </message>
    <message id="filter_sent">
        <source>Sent</source>
        <translation>Sent</translation>
    </message>
    <message id="filter_accepted">
        <source>Accepted</source>
        <translation>Accepted</translation>
    </message>
    <message id="filter_converted">
        <source>Converted</source>
        <translation>Converted</translation>
    </message>
    <message id="filter_rejected">
        <source>Rejected</source>
        <translation>Rejected</translation>
    </message>
    <message id="filter_synced">
        <source>Synced</source>
        <translation>Synced</translation>
    </message>
    <message id="filter_pending">
        <source>Pending</source>
        <translation>Pending</translation>
    </message>
    <message id="no_users_empty">
        <source>No users yet</source>
        <translation>No users yet</translation>
    </message>
    <message id="delete_user_title">
        <source>Delete User</source>
        <translation>Delete User</translation>
    </message>
    <message id="print_invoice_btn">
        <source>Print Invoice</source>
        <translation>Print Invoice</translation>
    </message>
    <message id="payment_of">
        <source>Payment of</source>
        <translation>Payment of</translation>
    </message>
    <message id="recorded">
        <source>recorded</source>
        <translation>recorded</translation>
    </message>
    <message id="invoice_label">
        <source>Invoice</source>
        <translation>Invoice</translation>
    </message>
    <message id="shift_report_label">
        <source>Shift Report</source>
        <translation>Shift Report</translation>
    </message>
    <message id="stock_adjusted">
        <source>Stock adjusted</source>
        <translation>Stock adjusted</translation>
    </message>
    <message id="current_stock">
        <source>Current Stock</source>
        <translation>Current Stock</translation>
    </message>
    <message id="due">
        <source>Due</source>
        <translation>Due</translation>
    </message>
    <message id="sku_label">
        <source>SKU</source>
        <translation>SKU</translation>
    </message>
    <message id="back_to_pos">
        <source>Back to Sales</source>
        <translation>Back to Sales</translation>
    </message>
    <message id="all_orders">
        <source>All Orders</source>
        <translation>All Orders</translation>
    </message>
    <message id="filter_by">
        <source>Filter by</source>
        <translation>Filter by</translation>
    </message>
    <message id="recent_transactions">
        <source>Recent Transactions</source>
        <translation>Recent Transactions</translation>
    </message>
    <message id="search_order_hint">
        <source>Search by reference...</source>
        <translation>Search by reference...</translation>
    </message>
    <message id="avg_ticket">
        <source>Average Ticket</source>
        <translation>Average Ticket</translation>
    </message>
    <message id="shift_expected">
        <source>Expected</source>
        <translation>Expected</translation>
    </message>
    <message id="shift_in_register">
        <source>In Register</source>
        <translation>In Register</translation>
    </message>
    <message id="reports_label">
        <source>Reports</source>
        <translation>Reports</translation>
    </message>
    <message id="sidebar_views">
        <source>Views</source>
        <translation>Views</translation>
    </message>
    <message id="sidebar_period">
        <source>Period</source>
        <translation>Period</translation>
    </message>
    <message id="custom_range">
        <source>Custom Range</source>
        <translation>Custom Range</translation>
    </message>
    <message id="report_tab_summary">
        <source>Summary</source>
        <translation>Summary</translation>
    </message>
    <message id="report_tab_customers">
        <source>Customers</source>
        <translation>Customers</translation>
    </message>
    <message id="report_tab_cashiers">
        <source>Cashiers</source>
        <translation>Cashiers</translation>
    </message>
    <message id="range_shift">
        <source>Current Shift</source>
        <translation>Current Shift</translation>
    </message>
    <message id="range_today">
        <source>Today</source>
        <translation>Today</translation>
    </message>
    <message id="range_week">
        <source>This Week</source>
        <translation>This Week</translation>
    </message>
    <message id="range_month">
        <source>This Month</source>
        <translation>This Month</translation>
    </message>
    <message id="range_year">
        <source>This Year</source>
        <translation>This Year</translation>
    </message>
    <message id="range_custom">
        <source>Custom</source>
        <translation>Custom</translation>
    </message>
    <message id="cashiers_label">
        <source>Cashiers</source>
        <translation>Cashiers</translation>
    </message>
    <message id="total_revenue">
        <source>Total Revenue</source>
        <translation>Total Revenue</translation>
    </message>
    <message id="report_avg_order">
        <source>Average Order</source>
        <translation>Average Order</translation>
    </message>
    <message id="report_tax_collected">
        <source>Tax Collected</source>
        <translation>Tax Collected</translation>
    </message>
    <message id="report_cash_due">
        <source>Amount Due</source>
        <translation>Amount Due</translation>
    </message>
    <message id="report_expected_cash">
        <source>Expected Cash</source>
        <translation>Expected Cash</translation>
    </message>
    <message id="report_opening_amount">
        <source>Opening Amount</source>
        <translation>Opening Amount</translation>
    </message>
    <message id="section_payment_breakdown">
        <source>Payment Breakdown</source>
        <translation>Payment Breakdown</translation>
    </message>
    <message id="section_payment_distribution">
        <source>Payment Distribution</source>
        <translation>Payment Distribution</translation>
    </message>
    <message id="section_perf_by_cashier">
        <source>Performance by Cashier</source>
        <translation>Performance by Cashier</translation>
    </message>
    <message id="cheque_label">
        <source>Cheque</source>
        <translation>Cheque</translation>
    </message>
    <message id="credit_label">
        <source>Credit</source>
        <translation>Credit</translation>
    </message>
    <message id="report_total_customers">
        <source>Total Customers</source>
        <translation>Total Customers</translation>
    </message>
    <message id="report_with_outstanding">
        <source>With a Balance Due</source>
        <translation>With a Balance Due</translation>
    </message>
    <message id="report_total_due">
        <source>Total Due</source>
        <translation>Total Due</translation>
    </message>
    <message id="report_avg_balance">
        <source>Average Balance</source>
        <translation>Average Balance</translation>
    </message>
    <message id="report_total_orders">
        <source>Total Orders</source>
        <translation>Total Orders</translation>
    </message>
    <message id="no_cashier_data">
        <source>No cashier data for this period</source>
        <translation>No cashier data for this period</translation>
    </message>
    <message id="no_outstanding_balances">
        <source>No outstanding balances</source>
        <translation>No outstanding balances</translation>
    </message>
    <message id="section_product_type">
        <source>Product Type</source>
        <translation>Product Type</translation>
    </message>
    <message id="section_product_identity">
        <source>Product Identity</source>
        <translation>Product Identity</translation>
    </message>
    <message id="section_scale_settings">
        <source>Scale Settings</source>
        <translation>Scale Settings</translation>
    </message>
    <message id="section_translations">
        <source>Translations</source>
        <translation>Translations</translation>
    </message>
    <message id="section_product_image">
        <source>Product Image</source>
        <translation>Product Image</translation>
    </message>
    <message id="section_classification">
        <source>Classification</source>
        <translation>Classification</translation>
    </message>
    <message id="section_product_purpose">
        <source>Product Use</source>
        <translation>Product Use</translation>
    </message>
    <message id="section_sales_channels">
        <source>Sales Channels</source>
        <translation>Sales Channels</translation>
    </message>
    <message id="section_status_props">
        <source>Status &amp; Properties</source>
        <translation>Status &amp; Properties</translation>
    </message>
    <message id="section_tax_price_mode">
        <source>Tax &amp; Price Mode</source>
        <translation>Tax &amp; Price Mode</translation>
    </message>
    <message id="section_selling_price">
        <source>Selling Price</source>
        <translation>Selling Price</translation>
    </message>
    <message id="section_cost_price">
        <source>Cost Price</source>
        <translation>Cost Price</translation>
    </message>
    <message id="section_other_prices">
        <source>Other Prices</source>
        <translation>Other Prices</translation>
    </message>
    <message id="section_margin_analysis">
        <source>Margin Analysis</source>
        <translation>Margin Analysis</translation>
    </message>
    <message id="section_price_overview">
        <source>Price Overview</source>
        <translation>Price Overview</translation>
    </message>
    <message id="section_stock_levels">
        <source>Stock Levels</source>
        <translation>Stock Levels</translation>
    </message>
    <message id="section_reorder_settings">
        <source>Reorder Settings</source>
        <translation>Reorder Settings</translation>
    </message>
    <message id="section_inventory_info">
        <source>About Inventory</source>
        <translation>About Inventory</translation>
    </message>
    <message id="label_product_name_req">
        <source>Product Name *</source>
        <translation>Product Name *</translation>
    </message>
    <message id="hint_enter_product_name">
        <source>Enter the product name</source>
        <translation>Enter the product name</translation>
    </message>
    <message id="label_sku_req">
        <source>SKU *</source>
        <translation>SKU *</translation>
    </message>
    <message id="hint_product_code">
        <source>Product code</source>
        <translation>Product code</translation>
    </message>
    <message id="hint_scan_or_enter">
        <source>Scan or enter a barcode</source>
        <translation>Scan or enter a barcode</translation>
    </message>
    <message id="label_brand">
        <source>Brand</source>
        <translation>Brand</translation>
    </message>
    <message id="hint_enter_brand">
        <source>Enter the brand</source>
        <translation>Enter the brand</translation>
    </message>
    <message id="label_sale_unit">
        <source>Sale Unit</source>
        <translation>Sale Unit</translation>
    </message>
    <message id="label_purchase_unit">
        <source>Purchase Unit</source>
        <translation>Purchase Unit</translation>
    </message>
    <message id="toggle_for_sale">
        <source>For Sale</source>
        <translation>For Sale</translation>
    </message>
    <message id="subtitle_for_sale">
        <source>This product can be sold</source>
        <translation>This product can be sold</translation>
    </message>
    <message id="toggle_raw_material">
        <source>Raw Material</source>
        <translation>Raw Material</translation>
    </message>
    <message id="subtitle_raw_material">
        <source>Used to make other products</source>
        <translation>Used to make other products</translation>
    </message>
    <message id="toggle_pos_channel">
        <source>Point of Sale</source>
        <translation>Point of Sale</translation>
    </message>
    <message id="subtitle_available_pos">
        <source>Available at the register</source>
        <translation>Available at the register</translation>
    </message>
    <message id="toggle_website_channel">
        <source>Website</source>
        <translation>Website</translation>
    </message>
    <message id="subtitle_available_online">
        <source>Available in the online shop</source>
        <translation>Available in the online shop</translation>
    </message>
    <message id="toggle_quotes_invoices">
        <source>Quotes &amp; Invoices</source>
        <translation>Quotes &amp; Invoices</translation>
    </message>
    <message id="subtitle_available_docs">
        <source>Available on quotes and invoices</source>
        <translation>Available on quotes and invoices</translation>
    </message>
    <message id="toggle_stockable">
        <source>Stocked</source>
        <translation>Stocked</translation>
    </message>
    <message id="subtitle_track_inventory">
        <source>Track the stock of this product</source>
        <translation>Track the stock of this product</translation>
    </message>
    <message id="subtitle_weighed_desc">
        <source>Sold by weight on a scale</source>
        <translation>Sold by weight on a scale</translation>
    </message>
    <message id="margin_brute">
        <source>Gross Margin</source>
        <translation>Gross Margin</translation>
    </message>
    <message id="margin_taux_marge">
        <source>Markup Rate</source>
        <translation>Markup Rate</translation>
    </message>
    <message id="margin_taux_marque">
        <source>Margin Rate</source>
        <translation>Margin Rate</translation>
    </message>
    <message id="margin_coefficient">
        <source>Coefficient</source>
        <translation>Coefficient</translation>
    </message>
    <message id="label_price_ht">
        <source>Price HT</source>
        <translation>Price HT</translation>
    </message>
    <message id="label_price_ttc">
        <source>Price TTC</source>
        <translation>Price TTC</translation>
    </message>
    <message id="label_cost_ht">
        <source>Cost HT</source>
        <translation>Cost HT</translation>
    </message>
    <message id="label_cost_ttc">
        <source>Cost TTC</source>
        <translation>Cost TTC</translation>
    </message>
    <message id="label_min_price">
        <source>Minimum Price</source>
        <translation>Minimum Price</translation>
    </message>
    <message id="label_wholesale_price">
        <source>Wholesale Price</source>
        <translation>Wholesale Price</translation>
    </message>
    <message id="label_plu_code">
        <source>PLU Code</source>
        <translation>PLU Code</translation>
    </message>
    <message id="label_price_mode">
        <source>Price Mode</source>
        <translation>Price Mode</translation>
    </message>
    <message id="label_tva_rate">
        <source>VAT Rate</source>
        <translation>VAT Rate</translation>
    </message>
    <message id="label_minimum_stock">
        <source>Minimum Stock</source>
        <translation>Minimum Stock</translation>
    </message>
    <message id="label_maximum_stock">
        <source>Maximum Stock</source>
        <translation>Maximum Stock</translation>
    </message>
    <message id="label_reorder_point">
        <source>Reorder Point</source>
        <translation>Reorder Point</translation>
    </message>
    <message id="label_reorder_qty">
        <source>Reorder Quantity</source>
        <translation>Reorder Quantity</translation>
    </message>
    <message id="add_variant">
        <source>Add Variant</source>
        <translation>Add Variant</translation>
    </message>
    <message id="product_variants_title">
        <source>Product Variants</source>
        <translation>Product Variants</translation>
    </message>
    <message id="no_variants_yet">
        <source>No variants yet</source>
        <translation>No variants yet</translation>
    </message>
    <message id="add_variants_hint">
        <source>Add variants such as sizes or colors.</source>
        <translation>Add variants such as sizes or colors.</translation>
    </message>
    <message id="add_component">
        <source>Add Component</source>
        <translation>Add Component</translation>
    </message>
    <message id="fill_in_details">
        <source>Fill in the details below</source>
        <translation>Fill in the details below</translation>
    </message>
    <message id="section_units">
        <source>Units</source>
        <translation>Units</translation>
    </message>
    <message id="toggle_active">
        <source>Active</source>
        <translation>Active</translation>
    </message>
    <message id="label_inactive">
        <source>Inactive</source>
        <translation>Inactive</translation>
    </message>
    <message id="toggle_weighed">
        <source>Sold by Weight</source>
        <translation>Sold by Weight</translation>
    </message>
    <message id="label_barcode_field">
        <source>Barcode</source>
        <translation>Barcode</translation>
    </message>
    <message id="label_barcode_format">
        <source>Barcode Format</source>
        <translation>Barcode Format</translation>
    </message>
    <message id="no_category_option">
        <source>— No Category —</source>
        <translation>— No Category —</translation>
    </message>
    <message id="add_bundle_hint">
        <source>Add the products that make up this bundle.</source>
        <translation>Add the products that make up this bundle.</translation>
    </message>
    <message id="label_create_product">
        <source>Create Product</source>
        <translation>Create Product</translation>
    </message>
    <message id="inventory_info_bullets">
        <source>• Each sale takes its items out of stock.
• A refund puts its items back in stock.
• Use Adjust Stock to correct a count.
• Low stock shows when the level reaches the minimum.</source>
        <translation>• Each sale takes its items out of stock.
• A refund puts its items back in stock.
• Use Adjust Stock to correct a count.
• Low stock shows when the level reaches the minimum.</translation>
    </message>
    <message id="section_category_image">
        <source>Category Image</source>
        <translation>Category Image</translation>
    </message>
    <message id="label_no_image">
        <source>No image</source>
        <translation>No image</translation>
    </message>
    <message id="section_category_name">
        <source>Category Name</source>
        <translation>Category Name</translation>
    </message>
    <message id="section_parent_category">
        <source>Parent Category</source>
        <translation>Parent Category</translation>
    </message>
    <message id="section_status">
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message id="subtitle_category_active">
        <source>Show this category at the register</source>
        <translation>Show this category at the register</translation>
    </message>
    <message id="label_new_category">
        <source>New Category</source>
        <translation>New Category</translation>
    </message>
    <message id="label_name_arabic">
        <source>Name (Arabic)</source>
        <translation>Name (Arabic)</translation>
    </message>
    <message id="label_name_english">
        <source>Name (English)</source>
        <translation>Name (English)</translation>
    </message>
    <message id="label_name_french">
        <source>Name (French)</source>
        <translation>Name (French)</translation>
    </message>
    <message id="change_image">
        <source>Change Image</source>
        <translation>Change Image</translation>
    </message>
    <message id="edit_category">
        <source>Edit Category</source>
        <translation>Edit Category</translation>
    </message>
    <message id="create_category">
        <source>Create Category</source>
        <translation>Create Category</translation>
    </message>
    <message id="choose_image">
        <source>Choose Image</source>
        <translation>Choose Image</translation>
    </message>
    <message id="no_image_selected">
        <source>No image selected</source>
        <translation>No image selected</translation>
    </message>
    <message id="image_unavailable">
        <source>Image unavailable</source>
        <translation>Image unavailable</translation>
    </message>
    <message id="failed_to_load_image">
        <source>Failed to load the image</source>
        <translation>Failed to load the image</translation>
    </message>
    <message id="price_below_cost_warning">
        <source>The selling price is below the cost price</source>
        <translation>The selling price is below the cost price</translation>
    </message>
    <message id="price_required">
        <source>Price is required</source>
        <translation>Price is required</translation>
    </message>
    <message id="invalid_price">
        <source>Invalid price</source>
        <translation>Invalid price</translation>
    </message>
    <message id="product_name_required">
        <source>Product name is required</source>
        <translation>Product name is required</translation>
    </message>
    <message id="sku_required">
        <source>SKU is required</source>
        <translation>SKU is required</translation>
    </message>
    <message id="settings_merchant_info">
        <source>Merchant Information</source>
        <translation>Merchant Information</translation>
    </message>
    <message id="settings_tax_config">
        <source>Tax Settings</source>
        <translation>Tax Settings</translation>
    </message>
    <message id="settings_receipt_format">
        <source>Receipt Format</source>
        <translation>Receipt Format</translation>
    </message>
    <message id="settings_display_options">
        <source>Display Options</source>
        <translation>Display Options</translation>
    </message>
    <message id="settings_footer_msg_section">
        <source>Footer Message</source>
        <translation>Footer Message</translation>
    </message>
    <message id="label_business_name">
        <source>Business Name</source>
        <translation>Business Name</translation>
    </message>
    <message id="hint_business_name">
        <source>Kortiva Shop</source>
        <translation>Kortiva Shop</translation>
    </message>
    <message id="label_address">
        <source>Address</source>
        <translation>Address</translation>
    </message>
    <message id="hint_address">
        <source>Street, city</source>
        <translation>Street, city</translation>
    </message>
    <message id="label_phone">
        <source>Phone</source>
        <translation>Phone</translation>
    </message>
    <message id="label_email_field">
        <source>Email</source>
        <translation>Email</translation>
    </message>
    <message id="hint_contact_email">
        <source>contact@myshop.ma</source>
        <translation>contact@myshop.ma</translation>
    </message>
    <message id="label_website_field">
        <source>Website</source>
        <translation>Website</translation>
    </message>
    <message id="hint_website">
        <source>www.myshop.ma</source>
        <translation>www.myshop.ma</translation>
    </message>
    <message id="label_tax_id_ice">
        <source>Tax ID / ICE</source>
        <translation>Tax ID / ICE</translation>
    </message>
    <message id="hint_ice_number">
        <source>e.g. 001234567890123</source>
        <translation>e.g. 001234567890123</translation>
    </message>
    <message id="label_tax_label_field">
        <source>Tax Label</source>
        <translation>Tax Label</translation>
    </message>
    <message id="hint_tax_label_text">
        <source>e.g. VAT</source>
        <translation>e.g. VAT</translation>
    </message>
    <message id="rate_percent">
        <source>Rate (%)</source>
        <translation>Rate (%)</translation>
    </message>
    <message id="settings_show_tax_breakdown_title">
        <source>Show Tax Breakdown</source>
        <translation>Show Tax Breakdown</translation>
    </message>
    <message id="subtitle_show_tax_line">
        <source>Print the tax line on the receipt</source>
        <translation>Print the tax line on the receipt</translation>
    </message>
    <message id="label_paper_size">
        <source>Paper Size</source>
        <translation>Paper Size</translation>
    </message>
    <message id="settings_show_order_num_title">
        <source>Show Order Number</source>
        <translation>Show Order Number</translation>
    </message>
    <message id="subtitle_show_order_ref">
        <source>Print the order reference on the receipt</source>
        <translation>Print the order reference on the receipt</translation>
    </message>
    <message id="settings_show_datetime_title">
        <source>Show Date and Time</source>
        <translation>Show Date and Time</translation>
    </message>
    <message id="subtitle_show_datetime">
        <source>Print the date and time of the sale</source>
        <translation>Print the date and time of the sale</translation>
    </message>
    <message id="settings_show_barcode_title">
        <source>Show Barcode</source>
        <translation>Show Barcode</translation>
    </message>
    <message id="subtitle_show_qr">
        <source>Print a QR code with the order reference</source>
        <translation>Print a QR code with the order reference</translation>
    </message>
    <message id="hint_footer_message">
        <source>Thank you for your visit!</source>
        <translation>Thank you for your visit!</translation>
    </message>
    <message id="label_preview">
        <source>Preview</source>
        <translation>Preview</translation>
    </message>
    <message id="label_test_print">
        <source>Test Print</source>
        <translation>Test Print</translation>
    </message>
    <message id="settings_printer_profiles">
        <source>Printer Profiles</source>
        <translation>Printer Profiles</translation>
    </message>
    <message id="label_add_profile">
        <source>Add Profile</source>
        <translation>Add Profile</translation>
    </message>
    <message id="settings_discover_printers">
        <source>Discover Printers</source>
        <translation>Discover Printers</translation>
    </message>
    <message id="label_scan_network">
        <source>Scan Network</source>
        <translation>Scan Network</translation>
    </message>
    <message id="label_scan_bluetooth">
        <source>Scan Bluetooth</source>
        <translation>Scan Bluetooth</translation>
    </message>
    <message id="label_remove_logo">
        <source>Remove Logo</source>
        <translation>Remove Logo</translation>
    </message>
    <message id="no_logo">
        <source>No logo</source>
        <translation>No logo</translation>
    </message>
    <message id="show_label">
        <source>Show</source>
        <translation>Show</translation>
    </message>
    <message id="tax_disabled_message">
        <source>Tax is turned off: receipts show no tax line.</source>
        <translation>Tax is turned off: receipts show no tax line.</translation>
    </message>
    <message id="pos_settings_title">
        <source>POS Settings</source>
        <translation>POS Settings</translation>
    </message>
    <message id="connect_label">
        <source>Connect</source>
        <translation>Connect</translation>
    </message>
    <message id="shift_summary_tab">
        <source>Summary</source>
        <translation>Summary</translation>
    </message>
    <message id="shift_details_tab">
        <source>Details</source>
        <translation>Details</translation>
    </message>
    <message id="transactions_label">
        <source>Transactions</source>
        <translation>Transactions</translation>
    </message>
    <message id="orders_summary">
        <source>Orders Summary</source>
        <translation>Orders Summary</translation>
    </message>
    <message id="cash_orders">
        <source>Cash Orders</source>
        <translation>Cash Orders</translation>
    </message>
    <message id="card_orders">
        <source>Card Orders</source>
        <translation>Card Orders</translation>
    </message>
    <message id="total_collected">
        <source>Total Collected</source>
        <translation>Total Collected</translation>
    </message>
    <message id="cash_drawer_label">
        <source>Cash Drawer</source>
        <translation>Cash Drawer</translation>
    </message>
    <message id="actual_cash_counted">
        <source>Actual Cash Counted</source>
        <translation>Actual Cash Counted</translation>
    </message>
    <message id="refunds_label">
        <source>Refunds</source>
        <translation>Refunds</translation>
    </message>
    <message id="cash_transactions_label">
        <source>Cash Transactions</source>
        <translation>Cash Transactions</translation>
    </message>
    <message id="orders_during_shift">
        <source>Orders During the Shift</source>
        <translation>Orders During the Shift</translation>
    </message>
    <message id="cash_drawer_summary">
        <source>Cash Drawer Summary</source>
        <translation>Cash Drawer Summary</translation>
    </message>
    <message id="payment_methods">
        <source>Payment Methods</source>
        <translation>Payment Methods</translation>
    </message>
    <message id="col_supplier">
        <source>SUPPLIER</source>
        <translation>SUPPLIER</translation>
    </message>
    <message id="col_due">
        <source>DUE</source>
        <translation>DUE</translation>
    </message>
    <message id="delete_purchase_order">
        <source>Delete Purchase Order</source>
        <translation>Delete Purchase Order</translation>
    </message>
    <message id="delete_po_word">
        <source>Delete this purchase order?</source>
        <translation>Delete this purchase order?</translation>
    </message>
    <message id="no_matching_po">
        <source>No matching purchase orders</source>
        <translation>No matching purchase orders</translation>
    </message>
    <message id="section_outstanding_balances">
        <source>Outstanding Balances</source>
        <translation>Outstanding Balances</translation>
    </message>
    <message id="print_label">
        <source>Print</source>
        <translation>Print</translation>
    </message>
    <message id="print_report">
        <source>Print Report</source>
        <translation>Print Report</translation>
    </message>
    <message id="delete_profile">
        <source>Delete Profile</source>
        <translation>Delete Profile</translation>
    </message>
    <message id="delete_scale_profile">
        <source>Delete Scale Profile</source>
        <translation>Delete Scale Profile</translation>
    </message>
    <message id="receipt_preview">
        <source>Receipt Preview</source>
        <translation>Receipt Preview</translation>
    </message>
    <message id="label_scan_lan">
        <source>Scan LAN</source>
        <translation>Scan LAN</translation>
    </message>
    <message id="label_add_scale">
        <source>Add Scale</source>
        <translation>Add Scale</translation>
    </message>
    <message id="settings_scale_profiles">
        <source>Scale Profiles</source>
        <translation>Scale Profiles</translation>
    </message>
    <message id="settings_discover_scales">
        <source>Discover Scales</source>
        <translation>Discover Scales</translation>
    </message>
    <message id="settings_plu_sync">
        <source>PLU Sync</source>
        <translation>PLU Sync</translation>
    </message>
    <message id="peripheral_devices">
        <source>Peripheral Devices</source>
        <translation>Peripheral Devices</translation>
    </message>
    <message id="title_barcode_scanner">
        <source>Barcode Scanner</source>
        <translation>Barcode Scanner</translation>
    </message>
    <message id="subtitle_barcode_scanner">
        <source>USB or Bluetooth scanner in keyboard mode</source>
        <translation>USB or Bluetooth scanner in keyboard mode</translation>
    </message>
    <message id="title_cash_drawer">
        <source>Cash Drawer</source>
        <translation>Cash Drawer</translation>
    </message>
    <message id="subtitle_cash_drawer">
        <source>Opened through the receipt printer</source>
        <translation>Opened through the receipt printer</translation>
    </message>
    <message id="title_scale_integration">
        <source>Scale Integration</source>
        <translation>Scale Integration</translation>
    </message>
    <message id="subtitle_scale_integration">
        <source>Read weights and send PLUs to scales</source>
        <translation>Read weights and send PLUs to scales</translation>
    </message>
    <message id="title_customer_display">
        <source>Customer Display</source>
        <translation>Customer Display</translation>
    </message>
    <message id="subtitle_customer_display">
        <source>Show the cart to the customer</source>
        <translation>Show the cart to the customer</translation>
    </message>
    <message id="label_pushing">
        <source>Sending...</source>
        <translation>Sending...</translation>
    </message>
    <message id="label_push_to_scale">
        <source>Send to Scale</source>
        <translation>Send to Scale</translation>
    </message>
    <message id="label_reading">
        <source>Reading...</source>
        <translation>Reading...</translation>
    </message>
    <message id="label_import_from_scale">
        <source>Import from Scale</source>
        <translation>Import from Scale</translation>
    </message>
    <message id="no_terminal_registered">
        <source>No terminal registered</source>
        <translation>No terminal registered</translation>
    </message>
    <message id="label_save_logo">
        <source>Save Logo</source>
        <translation>Save Logo</translation>
    </message>
    <message id="label_added">
        <source>Added</source>
        <translation>Added</translation>
    </message>
    <message id="label_add">
        <source>Add</source>
        <translation>Add</translation>
    </message>
    <message id="save_changes">
        <source>Save Changes</source>
        <translation>Save Changes</translation>
    </message>
    <message id="label_create_profile">
        <source>Create Profile</source>
        <translation>Create Profile</translation>
    </message>
    <message id="select_logo_image">
        <source>Select a logo image</source>
        <translation>Select a logo image</translation>
    </message>
    <message id="device_information">
        <source>Device Information</source>
        <translation>Device Information</translation>
    </message>
    <message id="connection_information">
        <source>Connection Information</source>
        <translation>Connection Information</translation>
    </message>
    <message id="branch_logo_title">
        <source>Branch Logo</source>
        <translation>Branch Logo</translation>
    </message>
    <message id="info_device_name">
        <source>Device Name</source>
        <translation>Device Name</translation>
    </message>
    <message id="info_terminal_id">
        <source>Terminal ID</source>
        <translation>Terminal ID</translation>
    </message>
    <message id="info_business_type">
        <source>Business Type</source>
        <translation>Business Type</translation>
    </message>
    <message id="info_tenant_id">
        <source>Tenant ID</source>
        <translation>Tenant ID</translation>
    </message>
    <message id="info_branch_id">
        <source>Branch ID</source>
        <translation>Branch ID</translation>
    </message>
    <message id="receipt_logo_subtitle">
        <source>Printed at the top of every receipt</source>
        <translation>Printed at the top of every receipt</translation>
    </message>
    <message id="label_upload_logo_full">
        <source>Upload Logo</source>
        <translation>Upload Logo</translation>
    </message>
    <message id="hint_search_plu">
        <source>Search PLU...</source>
        <translation>Search PLU...</translation>
    </message>
    <message id="edit_printer_profile">
        <source>Edit Printer Profile</source>
        <translation>Edit Printer Profile</translation>
    </message>
    <message id="new_printer_profile">
        <source>New Printer Profile</source>
        <translation>New Printer Profile</translation>
    </message>
    <message id="label_profile_name">
        <source>Profile Name</source>
        <translation>Profile Name</translation>
    </message>
    <message id="hint_profile_name">
        <source>e.g. Counter printer</source>
        <translation>e.g. Counter printer</translation>
    </message>
    <message id="label_paper_format">
        <source>Paper Format</source>
        <translation>Paper Format</translation>
    </message>
    <message id="label_connection_type">
        <source>Connection Type</source>
        <translation>Connection Type</translation>
    </message>
    <message id="conn_installed">
        <source>Installed Printer</source>
        <translation>Installed Printer</translation>
    </message>
    <message id="conn_network_direct">
        <source>Network (Direct IP)</source>
        <translation>Network (Direct IP)</translation>
    </message>
    <message id="conn_print_server">
        <source>Print Server</source>
        <translation>Print Server</translation>
    </message>
    <message id="conn_bluetooth">
        <source>Bluetooth</source>
        <translation>Bluetooth</translation>
    </message>
    <message id="no_installed_printers">
        <source>No installed printers found</source>
        <translation>No installed printers found</translation>
    </message>
    <message id="label_default">
        <source>Default</source>
        <translation>Default</translation>
    </message>
    <message id="label_select_os_printer">
        <source>Select a System Printer</source>
        <translation>Select a System Printer</translation>
    </message>
    <message id="label_printer_ip">
        <source>Printer IP Address</source>
        <translation>Printer IP Address</translation>
    </message>
    <message id="label_port_printer">
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message id="label_print_server_path">
        <source>Print Server Path</source>
        <translation>Print Server Path</translation>
    </message>
    <message id="label_bluetooth_mac">
        <source>Bluetooth MAC Address</source>
        <translation>Bluetooth MAC Address</translation>
    </message>
    <message id="edit_scale_profile">
        <source>Edit Scale Profile</source>
        <translation>Edit Scale Profile</translation>
    </message>
    <message id="new_scale_profile">
        <source>New Scale Profile</source>
        <translation>New Scale Profile</translation>
    </message>
    <message id="label_scale_name">
        <source>Scale Name</source>
        <translation>Scale Name</translation>
    </message>
    <message id="hint_scale_name">
        <source>e.g. Counter scale</source>
        <translation>e.g. Counter scale</translation>
    </message>
    <message id="label_plu_sync_protocol">
        <source>PLU Sync Protocol</source>
        <translation>PLU Sync Protocol</translation>
    </message>
    <message id="conn_embedded_barcode">
        <source>Embedded Barcode</source>
        <translation>Embedded Barcode</translation>
    </message>
    <message id="conn_network_tcp">
        <source>Network (TCP)</source>
        <translation>Network (TCP)</translation>
    </message>
    <message id="conn_serial_com">
        <source>Serial (COM)</source>
        <translation>Serial (COM)</translation>
    </message>
    <message id="label_ean_barcode_structure">
        <source>EAN Barcode Structure</source>
        <translation>EAN Barcode Structure</translation>
    </message>
    <message id="label_weight">
        <source>Weight</source>
        <translation>Weight</translation>
    </message>
    <message id="label_price">
        <source>Price</source>
        <translation>Price</translation>
    </message>
    <message id="label_prefix">
        <source>Prefix</source>
        <translation>Prefix</translation>
    </message>
    <message id="label_total_length">
        <source>Total Length</source>
        <translation>Total Length</translation>
    </message>
    <message id="label_decimals">
        <source>Decimals</source>
        <translation>Decimals</translation>
    </message>
    <message id="label_plu_start">
        <source>PLU Start</source>
        <translation>PLU Start</translation>
    </message>
    <message id="label_plu_length">
        <source>PLU Length</source>
        <translation>PLU Length</translation>
    </message>
    <message id="label_value_start">
        <source>Value Start</source>
        <translation>Value Start</translation>
    </message>
    <message id="label_value_length">
        <source>Value Length</source>
        <translation>Value Length</translation>
    </message>
    <message id="label_create_scale">
        <source>Create Scale</source>
        <translation>Create Scale</translation>
    </message>
    <message id="label_scale_ip">
        <source>Scale IP Address</source>
        <translation>Scale IP Address</translation>
    </message>
    <message id="label_port_scale">
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message id="label_com_port">
        <source>COM Port</source>
        <translation>COM Port</translation>
    </message>
    <message id="label_baud_rate">
        <source>Baud Rate</source>
        <translation>Baud Rate</translation>
    </message>
    <message id="doc_invoice">
        <source>INVOICE</source>
        <translation>INVOICE</translation>
    </message>
    <message id="doc_quote">
        <source>QUOTE</source>
        <translation>QUOTE</translation>
    </message>
    <message id="doc_purchase_order">
        <source>PURCHASE ORDER</source>
        <translation>PURCHASE ORDER</translation>
    </message>
    <message id="doc_shift_report">
        <source>SHIFT REPORT</source>
        <translation>SHIFT REPORT</translation>
    </message>
    <message id="doc_shift_open">
        <source>OPEN</source>
        <translation>OPEN</translation>
    </message>
    <message id="doc_shift_closed">
        <source>CLOSED</source>
        <translation>CLOSED</translation>
    </message>
    <message id="doc_invoice_num">
        <source>Invoice #</source>
        <translation>Invoice #</translation>
    </message>
    <message id="doc_quote_num">
        <source>Quote #</source>
        <translation>Quote #</translation>
    </message>
    <message id="doc_po_num">
        <source>PO #</source>
        <translation>PO #</translation>
    </message>
    <message id="doc_order">
        <source>Order</source>
        <translation>Order</translation>
    </message>
    <message id="doc_date">
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message id="doc_due_date">
        <source>Due Date</source>
        <translation>Due Date</translation>
    </message>
    <message id="doc_valid_until">
        <source>Valid Until</source>
        <translation>Valid Until</translation>
    </message>
    <message id="doc_customer">
        <source>Customer</source>
        <translation>Customer</translation>
    </message>
    <message id="doc_supplier">
        <source>Supplier</source>
        <translation>Supplier</translation>
    </message>
    <message id="doc_status">
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message id="doc_payment">
        <source>Payment</source>
        <translation>Payment</translation>
    </message>
    <message id="doc_expected">
        <source>Expected</source>
        <translation>Expected</translation>
    </message>
    <message id="doc_expected_delivery">
        <source>Expected Delivery</source>
        <translation>Expected Delivery</translation>
    </message>
    <message id="doc_cashier">
        <source>Cashier</source>
        <translation>Cashier</translation>
    </message>
    <message id="doc_opened">
        <source>Opened</source>
        <translation>Opened</translation>
    </message>
    <message id="doc_closed">
        <source>Closed</source>
        <translation>Closed</translation>
    </message>
    <message id="doc_duration">
        <source>Duration</source>
        <translation>Duration</translation>
    </message>
    <message id="doc_still_active">
        <source>Still Active</source>
        <translation>Still Active</translation>
    </message>
    <message id="doc_item">
        <source>ITEM</source>
        <translation>ITEM</translation>
    </message>
    <message id="doc_items">
        <source>ITEMS</source>
        <translation>ITEMS</translation>
    </message>
    <message id="doc_product">
        <source>PRODUCT</source>
        <translation>PRODUCT</translation>
    </message>
    <message id="doc_qty">
        <source>QTY</source>
        <translation>QTY</translation>
    </message>
    <message id="doc_unit_price">
        <source>UNIT PRICE</source>
        <translation>UNIT PRICE</translation>
    </message>
    <message id="doc_sku">
        <source>SKU</source>
        <translation>SKU</translation>
    </message>
    <message id="doc_ordered">
        <source>ORDERED</source>
        <translation>ORDERED</translation>
    </message>
    <message id="doc_received">
        <source>RECEIVED</source>
        <translation>RECEIVED</translation>
    </message>
    <message id="doc_cost">
        <source>COST</source>
        <translation>COST</translation>
    </message>
    <message id="doc_col_date">
        <source>DATE</source>
        <translation>DATE</translation>
    </message>
    <message id="doc_col_method">
        <source>METHOD</source>
        <translation>METHOD</translation>
    </message>
    <message id="doc_col_amount">
        <source>AMOUNT</source>
        <translation>AMOUNT</translation>
    </message>
    <message id="doc_col_reference">
        <source>REFERENCE</source>
        <translation>REFERENCE</translation>
    </message>
    <message id="doc_col_pm">
        <source>PAYMENT METHOD</source>
        <translation>PAYMENT METHOD</translation>
    </message>
    <message id="doc_col_type">
        <source>TYPE</source>
        <translation>TYPE</translation>
    </message>
    <message id="doc_col_description">
        <source>DESCRIPTION</source>
        <translation>DESCRIPTION</translation>
    </message>
    <message id="doc_col_time">
        <source>TIME</source>
        <translation>TIME</translation>
    </message>
    <message id="doc_col_ref">
        <source>REF</source>
        <translation>REF</translation>
    </message>
    <message id="doc_col_payment">
        <source>PAYMENT</source>
        <translation>PAYMENT</translation>
    </message>
    <message id="doc_subtotal">
        <source>SUBTOTAL</source>
        <translation>SUBTOTAL</translation>
    </message>
    <message id="doc_subtotal_ht">
        <source>Subtotal HT</source>
        <translation>Subtotal HT</translation>
    </message>
    <message id="doc_tva">
        <source>TVA</source>
        <translation>TVA</translation>
    </message>
    <message id="doc_tax">
        <source>TAX</source>
        <translation>TAX</translation>
    </message>
    <message id="doc_discount">
        <source>DISCOUNT</source>
        <translation>DISCOUNT</translation>
    </message>
    <message id="doc_discount_item">
        <source>Discount</source>
        <translation>Discount</translation>
    </message>
    <message id="doc_shipping">
        <source>SHIPPING</source>
        <translation>SHIPPING</translation>
    </message>
    <message id="doc_total_ttc">
        <source>TOTAL TTC</source>
        <translation>TOTAL TTC</translation>
    </message>
    <message id="doc_total">
        <source>TOTAL</source>
        <translation>TOTAL</translation>
    </message>
    <message id="doc_paid">
        <source>PAID</source>
        <translation>PAID</translation>
    </message>
    <message id="doc_balance_due">
        <source>BALANCE DUE</source>
        <translation>BALANCE DUE</translation>
    </message>
    <message id="doc_due">
        <source>DUE</source>
        <translation>DUE</translation>
    </message>
    <message id="doc_notes">
        <source>Notes</source>
        <translation>Notes</translation>
    </message>
    <message id="doc_terms">
        <source>Terms</source>
        <translation>Terms</translation>
    </message>
    <message id="doc_terms_conditions">
        <source>TERMS &amp; CONDITIONS</source>
        <translation>TERMS &amp; CONDITIONS</translation>
    </message>
    <message id="doc_payments">
        <source>Payments</source>
        <translation>Payments</translation>
    </message>
    <message id="doc_thank_you">
        <source>Thank You!</source>
        <translation>Thank You!</translation>
    </message>
    <message id="doc_thank_you_business">
        <source>Thank you for your business!</source>
        <translation>Thank you for your business!</translation>
    </message>
    <message id="doc_thank_you_pos">
        <source>Thank you — Kortiva POS</source>
        <translation>Thank you — Kortiva POS</translation>
    </message>
    <message id="doc_opening_amount">
        <source>Opening Amount</source>
        <translation>Opening Amount</translation>
    </message>
    <message id="doc_total_orders">
        <source>Total Orders</source>
        <translation>Total Orders</translation>
    </message>
    <message id="doc_transactions">
        <source>Transactions</source>
        <translation>Transactions</translation>
    </message>
    <message id="doc_total_sales">
        <source>Total Sales</source>
        <translation>Total Sales</translation>
    </message>
    <message id="doc_payment_methods">
        <source>PAYMENT METHODS</source>
        <translation>PAYMENT METHODS</translation>
    </message>
    <message id="doc_method">
        <source>Method</source>
        <translation>Method</translation>
    </message>
    <message id="doc_total_collected">
        <source>TOTAL COLLECTED</source>
        <translation>TOTAL COLLECTED</translation>
    </message>
    <message id="doc_cheque_details">
        <source>CHEQUE DETAILS</source>
        <translation>CHEQUE DETAILS</translation>
    </message>
    <message id="doc_cash_drawer">
        <source>CASH DRAWER</source>
        <translation>CASH DRAWER</translation>
    </message>
    <message id="doc_cash_sales">
        <source>Cash Sales</source>
        <translation>Cash Sales</translation>
    </message>
    <message id="doc_cash_refunds">
        <source>Cash Refunds</source>
        <translation>Cash Refunds</translation>
    </message>
    <message id="doc_cash_drops">
        <source>Cash Drops</source>
        <translation>Cash Drops</translation>
    </message>
    <message id="doc_cash_payouts">
        <source>Cash Payouts</source>
        <translation>Cash Payouts</translation>
    </message>
    <message id="doc_expected_cash">
        <source>Expected Cash</source>
        <translation>Expected Cash</translation>
    </message>
    <message id="doc_actual_cash">
        <source>Actual Cash</source>
        <translation>Actual Cash</translation>
    </message>
    <message id="doc_actual_cash_counted">
        <source>Actual Cash Counted</source>
        <translation>Actual Cash Counted</translation>
    </message>
    <message id="doc_difference">
        <source>Difference</source>
        <translation>Difference</translation>
    </message>
    <message id="doc_in_register">
        <source>IN REGISTER</source>
        <translation>IN REGISTER</translation>
    </message>
    <message id="doc_expected_cash_card">
        <source>EXPECTED CASH</source>
        <translation>EXPECTED CASH</translation>
    </message>
    <message id="doc_total_sales_card">
        <source>TOTAL SALES</source>
        <translation>TOTAL SALES</translation>
    </message>
    <message id="doc_difference_card">
        <source>DIFFERENCE</source>
        <translation>DIFFERENCE</translation>
    </message>
    <message id="doc_cash_transactions">
        <source>Cash Transactions</source>
        <translation>Cash Transactions</translation>
    </message>
    <message id="doc_sales_summary">
        <source>SALES SUMMARY</source>
        <translation>SALES SUMMARY</translation>
    </message>
    <message id="doc_payment_breakdown">
        <source>PAYMENT BREAKDOWN</source>
        <translation>PAYMENT BREAKDOWN</translation>
    </message>
    <message id="doc_cash_details">
        <source>CASH DETAILS</source>
        <translation>CASH DETAILS</translation>
    </message>
    <message id="doc_orders_summary">
        <source>ORDERS SUMMARY</source>
        <translation>ORDERS SUMMARY</translation>
    </message>
    <message id="doc_invoice_num_short">
        <source>Inv#</source>
        <translation>Inv#</translation>
    </message>
    <message id="doc_quote_num_short">
        <source>Quote#</source>
        <translation>Quote#</translation>
    </message>
    <message id="doc_po_num_short">
        <source>PO#</source>
        <translation>PO#</translation>
    </message>
    <message id="doc_due_short">
        <source>Due</source>
        <translation>Due</translation>
    </message>
    <message id="doc_valid_short">
        <source>Valid</source>
        <translation>Valid</translation>
    </message>
    <message id="doc_orders">
        <source>Orders</source>
        <translation>Orders</translation>
    </message>
    <message id="doc_item_count">
        <source>Items</source>
        <translation>Items</translation>
    </message>
    <message id="damage_title">
        <source>Kortiva POS cannot start: local data is damaged</source>
        <translation>Kortiva POS cannot start: local data is damaged</translation>
    </message>
    <message id="damage_nothing_replaced">
        <source>No file was replaced or deleted.</source>
        <translation>No file was replaced or deleted.</translation>
    </message>
    <message id="damage_store">
        <source>The encrypted store (terminal configuration and API token, users, receipt and printer settings)</source>
        <translation>The encrypted store (terminal configuration and API token, users, receipt and printer settings)</translation>
    </message>
    <message id="damage_database">
        <source>The local database (catalogue, customers, sales and register shifts)</source>
        <translation>The local database (catalogue, customers, sales and register shifts)</translation>
    </message>
    <message id="damage_store_damaged">
        <source>The store file is damaged, or was sealed with another key.</source>
        <translation>The store file is damaged, or was sealed with another key.</translation>
    </message>
    <message id="damage_store_key_missing">
        <source>The store's key file is missing.</source>
        <translation>The store's key file is missing.</translation>
    </message>
    <message id="damage_store_key_damaged">
        <source>The store's key file is damaged.</source>
        <translation>The store's key file is damaged.</translation>
    </message>
    <message id="damage_database_empty">
        <source>The database file is empty (0 bytes): it was cut short, for example by a full disk or a power cut.</source>
        <translation>The database file is empty (0 bytes): it was cut short, for example by a full disk or a power cut.</translation>
    </message>
    <message id="damage_database_not_db">
        <source>The file is no longer a database.</source>
        <translation>The file is no longer a database.</translation>
    </message>
    <message id="damage_database_corrupt">
        <source>The database's contents are broken.</source>
        <translation>The database's contents are broken.</translation>
    </message>
    <message id="damage_unreadable">
        <source>The file cannot be read: check that it belongs to the user running Kortiva POS and that the disk works.</source>
        <translation>The file cannot be read: check that it belongs to the user running Kortiva POS and that the disk works.</translation>
    </message>
    <message id="damage_file">
        <source>File</source>
        <translation>File</translation>
    </message>
    <message id="damage_details">
        <source>Details</source>
        <translation>Details</translation>
    </message>
    <message id="damage_store_todo">
        <source>An administrator can set this terminal up again, keeping the damaged files aside, with this command:</source>
        <translation>An administrator can set this terminal up again, keeping the damaged files aside, with this command:</translation>
    </message>
    <message id="damage_database_todo">
        <source>Sales not yet sent to the server may be in this file: keep it for your support team. To go on, set it aside and start with an empty database; the catalogue is downloaded again at the next sync.</source>
        <translation>Sales not yet sent to the server may be in this file: keep it for your support team. To go on, set it aside and start with an empty database; the catalogue is downloaded again at the next sync.</translation>
    </message>
    <message id="damage_set_aside">
        <source>Set aside and start with an empty database</source>
        <translation>Set aside and start with an empty database</translation>
    </message>
    <message id="damage_set_aside_question">
        <source>The damaged file is renamed and kept beside the new database. The sales it holds will not show on this terminal.</source>
        <translation>The damaged file is renamed and kept beside the new database. The sales it holds will not show on this terminal.</translation>
    </message>
    <message id="damage_set_aside_failed">
        <source>The damaged file could not be set aside. Check the free disk space and the folder's rights.</source>
        <translation>The damaged file could not be set aside. Check the free disk space and the folder's rights.</translation>
    </message>
    <message id="damage_check_again">
        <source>Check again</source>
        <translation>Check again</translation>
    </message>
    <message id="cart_items_count" numerus="yes">
        <source>%n items</source>
        <translation>
            <numerusform>%n item</numerusform>
            <numerusform>%n items</numerusform>
        </translation>
    </message>
    <message id="held_ticket_summary" numerus="yes">
        <source>%n Items - Total: %1 DH</source>
        <translation>
            <numerusform>%n Items - Total: %1 DH</numerusform>
            <numerusform>%n Items - Total: %1 DH</numerusform>
        </translation>
    </message>
    <message id="management">
        <source>Management</source>
        <translation>Management</translation>
    </message>
    <message id="no_products_found">
        <source>No products found</source>
        <translation>No products found</translation>
    </message>
    <message id="reports">
        <source>Reports</source>
        <translation>Reports</translation>
    </message>
    <message id="settings">
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message id="cash_drop_recorded">
        <source>Cash drop of %1 recorded</source>
        <translation>Cash drop of %1 recorded</translation>
    </message>
    <message id="cash_payout_recorded">
        <source>Payout of %1 recorded</source>
        <translation>Payout of %1 recorded</translation>
    </message>
    <message id="discard">
        <source>Discard</source>
        <translation>Discard</translation>
    </message>
    <message id="server_expected_cash_differs">
        <source>The back office expects %1</source>
        <translation>The back office expects %1</translation>
    </message>
    <message id="switch_user_cart_message">
        <source>The cart still has items. Hold them as a ticket to resume later, or discard them?</source>
        <translation>The cart still has items. Hold them as a ticket to resume later, or discard them?</translation>
    </message>
    <message id="saving">
        <source>Saving…</source>
        <translation>Saving…</translation>
    </message>
    <message id="offline_cached_list">
        <source>Offline — showing the list saved on this terminal.</source>
        <translation>Offline — showing the list saved on this terminal.</translation>
    </message>
    <message id="pick_date">
        <source>Pick a date</source>
        <translation>Pick a date</translation>
    </message>
    <message id="pick_date_range">
        <source>Pick a period</source>
        <translation>Pick a period</translation>
    </message>
    <message id="date_from">
        <source>From</source>
        <translation>From</translation>
    </message>
    <message id="date_to">
        <source>To</source>
        <translation>To</translation>
    </message>
    <message id="print_again">
        <source>Print again</source>
        <translation>Print again</translation>
    </message>
    <message id="base_unit_optional_label">
        <source>Base Unit (optional)</source>
        <translation>Base Unit (optional)</translation>
    </message>
    <message id="col_base_unit">
        <source>BASE UNIT</source>
        <translation>BASE UNIT</translation>
    </message>
    <message id="col_code">
        <source>CODE</source>
        <translation>CODE</translation>
    </message>
    <message id="col_conversion">
        <source>CONVERSION</source>
        <translation>CONVERSION</translation>
    </message>
    <message id="col_name">
        <source>NAME</source>
        <translation>NAME</translation>
    </message>
    <message id="management_refused">
        <source>Only a branch owner, admin or manager can use the management panel.</source>
        <translation>Only a branch owner, admin or manager can use the management panel.</translation>
    </message>
    <message id="name_arabic_label">
        <source>Name (Arabic)</source>
        <translation>Name (Arabic)</translation>
    </message>
    <message id="name_english_label">
        <source>Name (English)</source>
        <translation>Name (English)</translation>
    </message>
    <message id="name_french_label">
        <source>Name (French)</source>
        <translation>Name (French)</translation>
    </message>
    <message id="new_unit">
        <source>New Unit</source>
        <translation>New Unit</translation>
    </message>
    <message id="operator_label">
        <source>Operator</source>
        <translation>Operator</translation>
    </message>
    <message id="tab_coming_later">
        <source>This tab comes with a later update.</source>
        <translation>This tab comes with a later update.</translation>
    </message>
    <message id="unit_value_above_zero">
        <source>Enter a value above 0</source>
        <translation>Enter a value above 0</translation>
    </message>
    <message id="with_base">
        <source>With Base</source>
        <translation>With Base</translation>
    </message>
    <message id="edit_unit">
        <source>Edit Unit</source>
        <translation>Edit Unit</translation>
    </message>
    <message id="admins">
        <source>Admins</source>
        <translation>Admins</translation>
    </message>
    <message id="managers">
        <source>Managers</source>
        <translation>Managers</translation>
    </message>
    <message id="cashiers_stat">
        <source>Cashiers</source>
        <translation>Cashiers</translation>
    </message>
    <message id="col_email">
        <source>EMAIL</source>
        <translation>EMAIL</translation>
    </message>
    <message id="col_role">
        <source>ROLE</source>
        <translation>ROLE</translation>
    </message>
    <message id="col_pin">
        <source>PIN</source>
        <translation>PIN</translation>
    </message>
    <message id="col_type">
        <source>TYPE</source>
        <translation>TYPE</translation>
    </message>
    <message id="col_amount">
        <source>AMOUNT</source>
        <translation>AMOUNT</translation>
    </message>
    <message id="col_time">
        <source>TIME</source>
        <translation>TIME</translation>
    </message>
    <message id="payment_method">
        <source>Payment</source>
        <translation>Payment</translation>
    </message>
    <message id="no_orders_shift">
        <source>No orders during this shift</source>
        <translation>No orders during this shift</translation>
    </message>
    <message id="pin_leave_blank">
        <source>PIN (leave blank to keep)</source>
        <translation>PIN (leave blank to keep)</translation>
    </message>
    <message id="pin_must_be_4_digits">
        <source>The PIN must be 4 digits</source>
        <translation>The PIN must be 4 digits</translation>
    </message>
    <message id="no_role_to_assign">
        <source>Your role cannot assign staff roles</source>
        <translation>Your role cannot assign staff roles</translation>
    </message>
    <message id="role_kept_note">
        <source>This role is kept: it is not one you can assign</source>
        <translation>This role is kept: it is not one you can assign</translation>
    </message>
    <message id="panel_role_branch_admin">
        <source>branch admin</source>
        <translation>branch admin</translation>
    </message>
    <message id="panel_role_branch_manager">
        <source>branch manager</source>
        <translation>branch manager</translation>
    </message>
    <message id="panel_role_branch_owner">
        <source>branch owner</source>
        <translation>branch owner</translation>
    </message>
    <message id="col_alert">
        <source>ALERT</source>
        <translation>ALERT</translation>
    </message>
    <message id="col_category">
        <source>CATEGORY</source>
        <translation>CATEGORY</translation>
    </message>
    <message id="col_in_stock">
        <source>IN STOCK</source>
        <translation>IN STOCK</translation>
    </message>
    <message id="col_min_stock">
        <source>MIN STOCK</source>
        <translation>MIN STOCK</translation>
    </message>
    <message id="col_parent">
        <source>PARENT</source>
        <translation>PARENT</translation>
    </message>
    <message id="col_price">
        <source>PRICE</source>
        <translation>PRICE</translation>
    </message>
    <message id="col_product">
        <source>PRODUCT</source>
        <translation>PRODUCT</translation>
    </message>
    <message id="col_sku">
        <source>SKU</source>
        <translation>SKU</translation>
    </message>
    <message id="col_value">
        <source>VALUE</source>
        <translation>VALUE</translation>
    </message>
    <message id="col_variants">
        <source>VARIANTS</source>
        <translation>VARIANTS</translation>
    </message>
    <message id="new_category">
        <source>New Category</source>
        <translation>New Category</translation>
    </message>
    <message id="products_linked">
        <source>Products Linked</source>
        <translation>Products Linked</translation>
    </message>
    <message id="tab_bundle">
        <source>Bundle</source>
        <translation>Bundle</translation>
    </message>
    <message id="tab_general">
        <source>General</source>
        <translation>General</translation>
    </message>
    <message id="tab_inventory_tab">
        <source>Inventory</source>
        <translation>Inventory</translation>
    </message>
    <message id="tab_pricing">
        <source>Pricing</source>
        <translation>Pricing</translation>
    </message>
    <message id="tab_variants">
        <source>Variants</source>
        <translation>Variants</translation>
    </message>
    <message id="view_details_tooltip">
        <source>View Details</source>
        <translation>View Details</translation>
    </message>
    <message id="with_products">
        <source>With Products</source>
        <translation>With Products</translation>
    </message>
    <message id="with_variants">
        <source>With Variants</source>
        <translation>With Variants</translation>
    </message>
    <message id="bank_transfer">
        <source>Bank Transfer</source>
        <translation>Bank Transfer</translation>
    </message>
    <message id="check">
        <source>Check</source>
        <translation>Check</translation>
    </message>
    <message id="col_balance">
        <source>BALANCE</source>
        <translation>BALANCE</translation>
    </message>
    <message id="col_due_date">
        <source>DUE DATE</source>
        <translation>DUE DATE</translation>
    </message>
    <message id="col_paid">
        <source>PAID</source>
        <translation>PAID</translation>
    </message>
    <message id="convert_to_invoice_tip">
        <source>Convert to Invoice</source>
        <translation>Convert to Invoice</translation>
    </message>
    <message id="edit_quote_tip">
        <source>Edit Quote</source>
        <translation>Edit Quote</translation>
    </message>
    <message id="new_quote">
        <source>New Quote</source>
        <translation>New Quote</translation>
    </message>
    <message id="print_invoice_tip">
        <source>Print Invoice</source>
        <translation>Print Invoice</translation>
    </message>
    <message id="quote_converted">
        <source>Quote converted to invoice</source>
        <translation>Quote converted to invoice</translation>
    </message>
    <message id="view_print">
        <source>View / Print</source>
        <translation>View / Print</translation>
    </message>
    <message id="cart_add_customer">
        <source>Add Customer</source>
        <translation>Add Customer</translation>
    </message>
    <message id="cart_items_heading">
        <source>ITEMS</source>
        <translation>ITEMS</translation>
    </message>
    <message id="cart_refund_total">
        <source>REFUND</source>
        <translation>REFUND</translation>
    </message>
    <message id="cart_total">
        <source>TOTAL</source>
        <translation>TOTAL</translation>
    </message>
    <message id="catalog_synced_notice">
        <source>Catalog Synced Successfully</source>
        <translation>Catalog Synced Successfully</translation>
    </message>
    <message id="sync_failed_notice">
        <source>Sync Failed: %1</source>
        <translation>Sync Failed: %1</translation>
    </message>
    <message id="order_completed_notice">
        <source>Order completed successfully!</source>
        <translation>Order completed successfully!</translation>
    </message>
    <message id="order_failed_notice">
        <source>Failed to create order. Nothing was saved: %1</source>
        <translation>Failed to create order. Nothing was saved: %1</translation>
    </message>
    <message id="order_held_notice">
        <source>Order held successfully!</source>
        <translation>Order held successfully!</translation>
    </message>
    <message id="view_receive_pay">
        <source>View / Receive / Pay</source>
        <translation>View / Receive / Pay</translation>
    </message>
    <message id="cancel_purchase_order">
        <source>Cancel purchase order</source>
        <translation>Cancel purchase order</translation>
    </message>
    <message id="cancel_po_message">
        <source>Cancel purchase order %1? The supplier will not deliver it.</source>
        <translation>Cancel purchase order %1? The supplier will not deliver it.</translation>
    </message>
    <message id="cancel_order_action">
        <source>Cancel order</source>
        <translation>Cancel order</translation>
    </message>
    <message id="keep_order">
        <source>Keep order</source>
        <translation>Keep order</translation>
    </message>
    <message id="error_prefix">
        <source>Error: </source>
        <translation>Error: </translation>
    </message>
    <message id="no_purchase_orders">
        <source>No purchase orders yet</source>
        <translation>No purchase orders yet</translation>
    </message>
    <message id="po_tab_details">
        <source>Details</source>
        <translation>Details</translation>
    </message>
    <message id="po_tab_payments">
        <source>Payments</source>
        <translation>Payments</translation>
    </message>
    <message id="po_tab_history">
        <source>History</source>
        <translation>History</translation>
    </message>
    <message id="approve_po">
        <source>Approve</source>
        <translation>Approve</translation>
    </message>
    <message id="receive_po">
        <source>Receive</source>
        <translation>Receive</translation>
    </message>
    <message id="add_payment_po">
        <source>Add Payment</source>
        <translation>Add Payment</translation>
    </message>
    <message id="po_created_at">
        <source>Created</source>
        <translation>Created</translation>
    </message>
    <message id="po_approved_at">
        <source>Approved</source>
        <translation>Approved</translation>
    </message>
    <message id="po_approved">
        <source>Purchase order approved</source>
        <translation>Purchase order approved</translation>
    </message>
    <message id="po_payment_added">
        <source>Payment added</source>
        <translation>Payment added</translation>
    </message>
    <message id="unit_single">
        <source>Single</source>
        <translation>Single</translation>
    </message>
    <message id="unit_box">
        <source>Box</source>
        <translation>Box</translation>
    </message>
    <message id="unit_pack">
        <source>Pack</source>
        <translation>Pack</translation>
    </message>
    <message id="unit_carton">
        <source>Carton</source>
        <translation>Carton</translation>
    </message>
    <message id="unit_dozen">
        <source>Dozen</source>
        <translation>Dozen</translation>
    </message>
    <message id="po_all_received">
        <source>All items have been fully received</source>
        <translation>All items have been fully received</translation>
    </message>
    <message id="po_already_received">
        <source>Already received</source>
        <translation>Already received</translation>
    </message>
    <message id="po_save_failed">
        <source>Failed: %1</source>
        <translation>Failed: %1</translation>
    </message>
    <message id="po_approve_failed">
        <source>Approve failed: </source>
        <translation>Approve failed: </translation>
    </message>
    <message id="po_approve_question">
        <source>Are you sure you want to approve this purchase order?</source>
        <translation>Are you sure you want to approve this purchase order?</translation>
    </message>
    <message id="po_approve_title">
        <source>Approve Purchase Order</source>
        <translation>Approve Purchase Order</translation>
    </message>
    <message id="po_cheque">
        <source>Cheque</source>
        <translation>Cheque</translation>
    </message>
    <message id="po_col_cost_ht">
        <source>COST HT</source>
        <translation>COST HT</translation>
    </message>
    <message id="po_col_ordered">
        <source>ORDERED</source>
        <translation>ORDERED</translation>
    </message>
    <message id="po_col_product">
        <source>PRODUCT / SKU</source>
        <translation>PRODUCT / SKU</translation>
    </message>
    <message id="po_col_received">
        <source>RECEIVED</source>
        <translation>RECEIVED</translation>
    </message>
    <message id="po_col_total_ttc">
        <source>TOTAL TTC</source>
        <translation>TOTAL TTC</translation>
    </message>
    <message id="po_credit">
        <source>Credit</source>
        <translation>Credit</translation>
    </message>
    <message id="po_discount">
        <source>Discount</source>
        <translation>Discount</translation>
    </message>
    <message id="po_due">
        <source>DUE</source>
        <translation>DUE</translation>
    </message>
    <message id="po_due_short">
        <source>Due</source>
        <translation>Due</translation>
    </message>
    <message id="po_fully_received">
        <source>Fully Received</source>
        <translation>Fully Received</translation>
    </message>
    <message id="po_name">
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message id="po_no_payments">
        <source>No payments recorded</source>
        <translation>No payments recorded</translation>
    </message>
    <message id="po_no_payments_hint">
        <source>Add payments as you pay the supplier</source>
        <translation>Add payments as you pay the supplier</translation>
    </message>
    <message id="po_not_received">
        <source>Not Received</source>
        <translation>Not Received</translation>
    </message>
    <message id="po_notes">
        <source>NOTES</source>
        <translation>NOTES</translation>
    </message>
    <message id="po_number_prefix">
        <source>PO #</source>
        <translation>PO #</translation>
    </message>
    <message id="po_order_information">
        <source>Order Information</source>
        <translation>Order Information</translation>
    </message>
    <message id="po_order_items">
        <source>ORDER ITEMS</source>
        <translation>ORDER ITEMS</translation>
    </message>
    <message id="po_ordered">
        <source>Ordered</source>
        <translation>Ordered</translation>
    </message>
    <message id="po_paid">
        <source>Paid</source>
        <translation>Paid</translation>
    </message>
    <message id="po_partial">
        <source>Partial</source>
        <translation>Partial</translation>
    </message>
    <message id="po_payment_failed">
        <source>Payment failed: </source>
        <translation>Payment failed: </translation>
    </message>
    <message id="po_payment_history">
        <source>Payment History</source>
        <translation>Payment History</translation>
    </message>
    <message id="po_payment_status">
        <source>Payment Status</source>
        <translation>Payment Status</translation>
    </message>
    <message id="po_pending">
        <source>Pending</source>
        <translation>Pending</translation>
    </message>
    <message id="po_print_error">
        <source>Print error: </source>
        <translation>Print error: </translation>
    </message>
    <message id="po_quantity_to_receive">
        <source>Quantity to receive</source>
        <translation>Quantity to receive</translation>
    </message>
    <message id="po_receive_failed">
        <source>Receive failed: </source>
        <translation>Receive failed: </translation>
    </message>
    <message id="po_receive_hint">
        <source>Enter received quantities for each item. Stock will be automatically updated.</source>
        <translation>Enter received quantities for each item. Stock will be automatically updated.</translation>
    </message>
    <message id="po_receive_items">
        <source>Receive Items</source>
        <translation>Receive Items</translation>
    </message>
    <message id="po_received">
        <source>Received</source>
        <translation>Received</translation>
    </message>
    <message id="po_received_date">
        <source>Received Date</source>
        <translation>Received Date</translation>
    </message>
    <message id="po_received_on">
        <source>Received on</source>
        <translation>Received on</translation>
    </message>
    <message id="po_ref">
        <source>Ref: </source>
        <translation>Ref: </translation>
    </message>
    <message id="po_reference_hint">
        <source>Cheque #, Transaction ID…</source>
        <translation>Cheque #, Transaction ID…</translation>
    </message>
    <message id="po_reference_optional">
        <source>Reference (optional)</source>
        <translation>Reference (optional)</translation>
    </message>
    <message id="po_shipping">
        <source>Shipping</source>
        <translation>Shipping</translation>
    </message>
    <message id="po_shipping_cost">
        <source>Shipping Cost</source>
        <translation>Shipping Cost</translation>
    </message>
    <message id="po_sku">
        <source>SKU: </source>
        <translation>SKU: </translation>
    </message>
    <message id="po_status_label">
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message id="po_supplier">
        <source>Supplier</source>
        <translation>Supplier</translation>
    </message>
    <message id="po_tab_receive">
        <source>Receive</source>
        <translation>Receive</translation>
    </message>
    <message id="po_total">
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message id="po_total_ttc">
        <source>TOTAL TTC</source>
        <translation>TOTAL TTC</translation>
    </message>
    <message id="po_unknown_supplier">
        <source>Unknown Supplier</source>
        <translation>Unknown Supplier</translation>
    </message>
    <message id="printing_error_notice">
        <source>Printing error: %1</source>
        <translation>Printing error: %1</translation>
    </message>
    <message id="receipt_printed_notice">
        <source>Receipt printed successfully</source>
        <translation>Receipt printed successfully</translation>
    </message>
    <message id="own_account_not_deleted">
        <source>You cannot delete the account you are signed in with</source>
        <translation>You cannot delete the account you are signed in with</translation>
    </message>
    <message id="own_role_kept_note">
        <source>This is your own account: its role stays as it is</source>
        <translation>This is your own account: its role stays as it is</translation>
    </message>
    <message id="own_role_not_lowered">
        <source>You cannot lower the role of the account you are signed in with</source>
        <translation>You cannot lower the role of the account you are signed in with</translation>
    </message>
    <message id="scale_read_closed">
        <source>The scale at %1 closed the connection in the middle of its reply</source>
        <translation>The scale at %1 closed the connection in the middle of its reply</translation>
    </message>
    <message id="scale_read_no_reply">
        <source>No reply from the scale at %1</source>
        <translation>No reply from the scale at %1</translation>
    </message>
    <message id="scale_read_stopped">
        <source>The scale at %1 stopped in the middle of its reply</source>
        <translation>The scale at %1 stopped in the middle of its reply</translation>
    </message>
    <message id="scale_read_timed_out">
        <source>The scale at %1 did not finish its reply in time</source>
        <translation>The scale at %1 did not finish its reply in time</translation>
    </message>
    <message id="quote_customer_not_on_back_office">
        <source>%1 was added at the till and is not on the back office yet. They can be quoted once a sale to them has been sent.</source>
        <translation>%1 was added at the till and is not on the back office yet. They can be quoted once a sale to them has been sent.</translation>
    </message>
    <message id="edit_refused_beyond_paid">
        <source>This edit pays back more than remains of the order.</source>
        <translation>This edit pays back more than remains of the order.</translation>
    </message>
    <message id="edit_refused_held">
        <source>A held ticket cannot be edited.</source>
        <translation>A held ticket cannot be edited.</translation>
    </message>
    <message id="edit_refused_refund">
        <source>A refund cannot be edited.</source>
        <translation>A refund cannot be edited.</translation>
    </message>
    <message id="edit_refused_refunded">
        <source>This order has been refunded in full: there is nothing left to edit.</source>
        <translation>This order has been refunded in full: there is nothing left to edit.</translation>
    </message>
    <message id="history_badge_edited">
        <source>Edited</source>
        <translation>Edited</translation>
    </message>
    <message id="history_badge_held">
        <source>Held</source>
        <translation>Held</translation>
    </message>
    <message id="history_badge_partly_refunded">
        <source>Partly refunded</source>
        <translation>Partly refunded</translation>
    </message>
    <message id="history_badge_refund">
        <source>Refund</source>
        <translation>Refund</translation>
    </message>
    <message id="history_badge_refunded">
        <source>Refunded</source>
        <translation>Refunded</translation>
    </message>
    <message id="order_check_failed">
        <source>Could not check the order's refunds: %1</source>
        <translation>Could not check the order's refunds: %1</translation>
    </message>
    <message id="order_refused_not_stored">
        <source>The order this refers to is not stored on this terminal.</source>
        <translation>The order this refers to is not stored on this terminal.</translation>
    </message>
    <message id="order_replaced_by_edit">
        <source>This order was replaced by its edit: refund or edit the edited order.</source>
        <translation>This order was replaced by its edit: refund or edit the edited order.</translation>
    </message>
    <message id="refund_refused_beyond_sold">
        <source>This refund gives back more than remains of the order.</source>
        <translation>This refund gives back more than remains of the order.</translation>
    </message>
    <message id="refund_refused_held">
        <source>A held ticket cannot be refunded.</source>
        <translation>A held ticket cannot be refunded.</translation>
    </message>
    <message id="refund_refused_refund">
        <source>A refund cannot be refunded.</source>
        <translation>A refund cannot be refunded.</translation>
    </message>
    <message id="refund_refused_refunded">
        <source>This order has already been refunded.</source>
        <translation>This order has already been refunded.</translation>
    </message>
    <message id="hold_refused_settlement">
        <source>A refund or an edit cannot be held: pay it or clear the cart.</source>
        <translation>A refund or an edit cannot be held: pay it or clear the cart.</translation>
    </message>
    <message id="day_placeholder">
        <source>dd/mm/yyyy</source>
        <translation>dd/mm/yyyy</translation>
    </message>
    <message id="startup_checking_database">
        <source>Checking the local database…</source>
        <translation>Checking the local database…</translation>
    </message>
    <message id="history_detail_balance">
        <source>Balance</source>
        <translation>Balance</translation>
    </message>
    <message id="history_detail_breakdown">
        <source>Payment Breakdown</source>
        <translation>Payment Breakdown</translation>
    </message>
    <message id="history_detail_customer">
        <source>Customer</source>
        <translation>Customer</translation>
    </message>
    <message id="history_detail_date">
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message id="history_detail_due">
        <source>Due</source>
        <translation>Due</translation>
    </message>
    <message id="history_detail_items" numerus="yes">
        <source>Items  (%n)</source>
        <translation>
            <numerusform>Items  (%n)</numerusform>
            <numerusform>Items  (%n)</numerusform>
        </translation>
    </message>
    <message id="history_detail_paid">
        <source>Paid</source>
        <translation>Paid</translation>
    </message>
    <message id="history_detail_payment">
        <source>Payment</source>
        <translation>Payment</translation>
    </message>
    <message id="history_detail_pending">
        <source>● Pending sync</source>
        <translation>● Pending sync</translation>
    </message>
    <message id="history_detail_synced">
        <source>● Synced</source>
        <translation>● Synced</translation>
    </message>
    <message id="history_detail_tendered">
        <source>Tendered</source>
        <translation>Tendered</translation>
    </message>
    <message id="history_detail_total">
        <source>TOTAL</source>
        <translation>TOTAL</translation>
    </message>
    <message id="history_items_count" numerus="yes">
        <source>%n items</source>
        <translation>
            <numerusform>%n item</numerusform>
            <numerusform>%n items</numerusform>
        </translation>
    </message>
    <message id="history_load_failed">
        <source>Failed to load orders: %1</source>
        <translation>Failed to load orders: %1</translation>
    </message>
    <message id="history_loading">
        <source>Loading orders…</source>
        <translation>Loading orders…</translation>
    </message>
    <message id="history_more_lines" numerus="yes">
        <source>+%n more</source>
        <translation>
            <numerusform>+%n more</numerusform>
            <numerusform>+%n more</numerusform>
        </translation>
    </message>
    <message id="history_order_gone">
        <source>This order is no longer stored.</source>
        <translation>This order is no longer stored.</translation>
    </message>
    <message id="history_print_error">
        <source>Print error: %1</source>
        <translation>Print error: %1</translation>
    </message>
    <message id="history_printing">
        <source>Printing…</source>
        <translation>Printing…</translation>
    </message>
    <message id="history_refund">
        <source>Refund</source>
        <translation>Refund</translation>
    </message>
    <message id="about_powered_by">
        <source>Powered by Kortiva Labs</source>
        <translation>Powered by Kortiva Labs</translation>
    </message>
    <message id="about_version">
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message id="amount_in_currency">
        <source>Amount (%1)</source>
        <translation>Amount (%1)</translation>
    </message>
    <message id="barcode_not_found">
        <source>Barcode %1 not found</source>
        <translation>Barcode %1 not found</translation>
    </message>
    <message id="bluetooth_mac_hint">
        <source>e.g. 00:11:22:33:44:55</source>
        <translation>e.g. 00:11:22:33:44:55</translation>
    </message>
    <message id="branch_placeholder">
        <source>Branch</source>
        <translation>Branch</translation>
    </message>
    <message id="cash_transaction_failed">
        <source>Failed to add cash transaction: %1</source>
        <translation>Failed to add cash transaction: %1</translation>
    </message>
    <message id="cheque_number_hint">
        <source>Ex: 00123456</source>
        <translation>Ex: 00123456</translation>
    </message>
    <message id="com_port_hint">
        <source>e.g. COM3 or /dev/ttyUSB0</source>
        <translation>e.g. COM3 or /dev/ttyUSB0</translation>
    </message>
    <message id="confirm_remove_named">
        <source>Remove "%1"?</source>
        <translation>Remove "%1"?</translation>
    </message>
    <message id="connectivity_back_online">
        <source>Back online — syncing…</source>
        <translation>Back online — syncing…</translation>
    </message>
    <message id="connectivity_offline">
        <source>Working offline — data may be outdated</source>
        <translation>Working offline — data may be outdated</translation>
    </message>
    <message id="count_balanced">
        <source>Balanced ✓</source>
        <translation>Balanced ✓</translation>
    </message>
    <message id="count_over_by">
        <source>Over by %1</source>
        <translation>Over by %1</translation>
    </message>
    <message id="count_short_by">
        <source>Short by %1</source>
        <translation>Short by %1</translation>
    </message>
    <message id="date_entry_hint">
        <source>AAAA-MM-JJ</source>
        <translation>AAAA-MM-JJ</translation>
    </message>
    <message id="default_document_printer">
        <source>Document Printer</source>
        <translation>Document Printer</translation>
    </message>
    <message id="default_receipt_printer">
        <source>Receipt Printer</source>
        <translation>Receipt Printer</translation>
    </message>
    <message id="default_scale_name">
        <source>Default Scale</source>
        <translation>Default Scale</translation>
    </message>
    <message id="delete_failed">
        <source>Failed to delete: %1</source>
        <translation>Failed to delete: %1</translation>
    </message>
    <message id="devices_none_found">
        <source>No devices found</source>
        <translation>No devices found</translation>
    </message>
    <message id="download_failed_notice">
        <source>Download failed: %1</source>
        <translation>Download failed: %1</translation>
    </message>
    <message id="download_pdf">
        <source>Download PDF</source>
        <translation>Download PDF</translation>
    </message>
    <message id="duration_hours_minutes">
        <source>%1h %2m</source>
        <translation>%1h %2m</translation>
    </message>
    <message id="duration_minutes" numerus="yes">
        <source>%n min</source>
        <translation>
            <numerusform>%n min</numerusform>
            <numerusform>%n min</numerusform>
        </translation>
    </message>
    <message id="email_invalid">
        <source>Invalid email address</source>
        <translation>Invalid email address</translation>
    </message>
    <message id="email_required">
        <source>Email is required</source>
        <translation>Email is required</translation>
    </message>
    <message id="error_with_text">
        <source>Error: %1</source>
        <translation>Error: %1</translation>
    </message>
    <message id="example_unit_currency">
        <source>currency</source>
        <translation>currency</translation>
    </message>
    <message id="example_value_price">
        <source>price</source>
        <translation>price</translation>
    </message>
    <message id="example_value_weight">
        <source>weight</source>
        <translation>weight</translation>
    </message>
    <message id="format_58mm">
        <source>58 mm</source>
        <translation>58 mm</translation>
    </message>
    <message id="format_58mm_roll">
        <source>58mm thermal roll</source>
        <translation>58mm thermal roll</translation>
    </message>
    <message id="format_58mm_thermal">
        <source>58 mm thermal</source>
        <translation>58 mm thermal</translation>
    </message>
    <message id="format_80mm">
        <source>80 mm</source>
        <translation>80 mm</translation>
    </message>
    <message id="format_80mm_roll">
        <source>80mm thermal roll</source>
        <translation>80mm thermal roll</translation>
    </message>
    <message id="format_80mm_thermal">
        <source>80 mm thermal</source>
        <translation>80 mm thermal</translation>
    </message>
    <message id="format_a4">
        <source>A4</source>
        <translation>A4</translation>
    </message>
    <message id="format_a4_paper">
        <source>A4 paper</source>
        <translation>A4 paper</translation>
    </message>
    <message id="format_a4_sheet">
        <source>A4 — 210 × 297 mm</source>
        <translation>A4 — 210 × 297 mm</translation>
    </message>
    <message id="format_a5">
        <source>A5</source>
        <translation>A5</translation>
    </message>
    <message id="format_a5_paper">
        <source>A5 paper</source>
        <translation>A5 paper</translation>
    </message>
    <message id="format_a5_sheet">
        <source>A5 — 148 × 210 mm</source>
        <translation>A5 — 148 × 210 mm</translation>
    </message>
    <message id="general_settings_not_saved">
        <source>Settings not saved: %1</source>
        <translation>Settings not saved: %1</translation>
    </message>
    <message id="identify_scale_tooltip">
        <source>Ask the scale its name and protocol</source>
        <translation>Ask the scale its name and protocol</translation>
    </message>
    <message id="image_files_filter">
        <source>Images (%1)</source>
        <translation>Images (%1)</translation>
    </message>
    <message id="live_tag">
        <source>LIVE</source>
        <translation>LIVE</translation>
    </message>
    <message id="log_in_to_continue">
        <source>Please log in to continue</source>
        <translation>Please log in to continue</translation>
    </message>
    <message id="login_button">
        <source>Login</source>
        <translation>Login</translation>
    </message>
    <message id="min_price_note">
        <source>Min price: %1</source>
        <translation>Min price: %1</translation>
    </message>
    <message id="name_required">
        <source>Name is required</source>
        <translation>Name is required</translation>
    </message>
    <message id="name_with_count" numerus="yes">
        <source>%1 (%n)</source>
        <translation>
            <numerusform>%1 (%n)</numerusform>
            <numerusform>%1 (%n)</numerusform>
        </translation>
    </message>
    <message id="network_printer_named">
        <source>Network Printer @ %1</source>
        <translation>Network Printer @ %1</translation>
    </message>
    <message id="network_scales_none_found">
        <source>No network scales found on this subnet</source>
        <translation>No network scales found on this subnet</translation>
    </message>
    <message id="not_configured_badge">
        <source>Not configured</source>
        <translation>Not configured</translation>
    </message>
    <message id="open_new_register">
        <source>Open New Register</source>
        <translation>Open New Register</translation>
    </message>
    <message id="open_register_to_sell">
        <source>Open the register to start selling.</source>
        <translation>Open the register to start selling.</translation>
    </message>
    <message id="order_count_stat" numerus="yes">
        <source>%n Orders</source>
        <translation>
            <numerusform>%n Order</numerusform>
            <numerusform>%n Orders</numerusform>
        </translation>
    </message>
    <message id="password_min_length" numerus="yes">
        <source>Minimum %n characters</source>
        <translation>
            <numerusform>Minimum %n character</numerusform>
            <numerusform>Minimum %n characters</numerusform>
        </translation>
    </message>
    <message id="password_required">
        <source>Password is required</source>
        <translation>Password is required</translation>
    </message>
    <message id="pdf_build_error">
        <source>PDF build error:</source>
        <translation>PDF build error:</translation>
    </message>
    <message id="pdf_saved_notice">
        <source>Saved: %1</source>
        <translation>Saved: %1</translation>
    </message>
    <message id="pin_enter_digits">
        <source>Enter your 4-digit PIN</source>
        <translation>Enter your 4-digit PIN</translation>
    </message>
    <message id="pin_incorrect">
        <source>Incorrect PIN. Try again.</source>
        <translation>Incorrect PIN. Try again.</translation>
    </message>
    <message id="pin_invalid">
        <source>Invalid PIN</source>
        <translation>Invalid PIN</translation>
    </message>
    <message id="pin_locked_message">
        <source>Too many wrong PINs. %1</source>
        <translation>Too many wrong PINs. %1</translation>
    </message>
    <message id="pin_retry_wait" numerus="yes">
        <source>Try again in %n s.</source>
        <translation>
            <numerusform>Try again in %n s.</numerusform>
            <numerusform>Try again in %n s.</numerusform>
        </translation>
    </message>
    <message id="pin_role_staff">
        <source>Staff</source>
        <translation>Staff</translation>
    </message>
    <message id="plu_chip_failed">
        <source>⚠ %1 ok / %2 failed</source>
        <translation>⚠ %1 ok / %2 failed</translation>
    </message>
    <message id="plu_chip_pushed" numerus="yes">
        <source>✓ %n pushed</source>
        <translation>
            <numerusform>✓ %n pushed</numerusform>
            <numerusform>✓ %n pushed</numerusform>
        </translation>
    </message>
    <message id="plu_chip_unconfirmed" numerus="yes">
        <source>⚠ %n unconfirmed</source>
        <translation>
            <numerusform>⚠ %n unconfirmed</numerusform>
            <numerusform>⚠ %n unconfirmed</numerusform>
        </translation>
    </message>
    <message id="plu_entries_shown" numerus="yes">
        <source>%1 / %n entries shown</source>
        <translation>
            <numerusform>%1 / %n entry shown</numerusform>
            <numerusform>%1 / %n entries shown</numerusform>
        </translation>
    </message>
    <message id="plu_entry_tooltip">
        <source>PLU %1: %2 @ %3</source>
        <translation>PLU %1: %2 @ %3</translation>
    </message>
    <message id="plu_import_failed">
        <source>Import failed: %1</source>
        <translation>Import failed: %1</translation>
    </message>
    <message id="plu_import_title">
        <source>PLU Import — %1</source>
        <translation>PLU Import — %1</translation>
    </message>
    <message id="plu_none_matching">
        <source>No matching records</source>
        <translation>No matching records</translation>
    </message>
    <message id="plu_none_on_scale">
        <source>No PLU records found on scale</source>
        <translation>No PLU records found on scale</translation>
    </message>
    <message id="plu_notice_failed">
        <source>⚠ %1 synced%2, %3 failed — check scale connection</source>
        <translation>⚠ %1 synced%2, %3 failed — check scale connection</translation>
    </message>
    <message id="plu_notice_more_unconfirmed" numerus="yes">
        <source> (%n more sent without confirmation)</source>
        <translation>
            <numerusform> (%n more sent without confirmation)</numerusform>
            <numerusform> (%n more sent without confirmation)</numerusform>
        </translation>
    </message>
    <message id="plu_notice_synced" numerus="yes">
        <source>✓ Synced %n PLUs to "%1" in %2ms</source>
        <translation>
            <numerusform>✓ Synced %n PLU to "%1" in %2ms</numerusform>
            <numerusform>✓ Synced %n PLUs to "%1" in %2ms</numerusform>
        </translation>
    </message>
    <message id="plu_notice_unconfirmed" numerus="yes">
        <source>⚠ %n PLUs sent to "%1", none confirmed — check the scale</source>
        <translation>
            <numerusform>⚠ %n PLU sent to "%1", none confirmed — check the scale</numerusform>
            <numerusform>⚠ %n PLUs sent to "%1", none confirmed — check the scale</numerusform>
        </translation>
    </message>
    <message id="plu_number_heading">
        <source>PLU #</source>
        <translation>PLU #</translation>
    </message>
    <message id="plu_records_read" numerus="yes">
        <source>%n records read from scale  %1:%2</source>
        <translation>
            <numerusform>%n record read from scale  %1:%2</numerusform>
            <numerusform>%n records read from scale  %1:%2</numerusform>
        </translation>
    </message>
    <message id="plu_sync_explained">
        <source>Pushes all weighed products (with PLU number, name and price) to each configured network scale. Only TCP scales support PLU sync.</source>
        <translation>Pushes all weighed products (with PLU number, name and price) to each configured network scale. Only TCP scales support PLU sync.</translation>
    </message>
    <message id="plu_sync_failed">
        <source>PLU sync failed: %1</source>
        <translation>PLU sync failed: %1</translation>
    </message>
    <message id="plu_unconfirmed_suffix" numerus="yes">
        <source>, %n unconfirmed</source>
        <translation>
            <numerusform>, %n unconfirmed</numerusform>
            <numerusform>, %n unconfirmed</numerusform>
        </translation>
    </message>
    <message id="press_scan_devices">
        <source>Press scan to discover devices</source>
        <translation>Press scan to discover devices</translation>
    </message>
    <message id="press_scan_scales">
        <source>Press Scan LAN to detect network scales</source>
        <translation>Press Scan LAN to detect network scales</translation>
    </message>
    <message id="preview_barcode_placeholder">
        <source>QR / Barcode</source>
        <translation>QR / Barcode</translation>
    </message>
    <message id="preview_date_label">
        <source>Date:</source>
        <translation>Date:</translation>
    </message>
    <message id="preview_format_58mm">
        <source>58 mm Thermal</source>
        <translation>58 mm Thermal</translation>
    </message>
    <message id="preview_format_80mm">
        <source>80 mm Thermal</source>
        <translation>80 mm Thermal</translation>
    </message>
    <message id="preview_format_a4">
        <source>A4 Paper</source>
        <translation>A4 Paper</translation>
    </message>
    <message id="preview_format_a5">
        <source>A5 Paper</source>
        <translation>A5 Paper</translation>
    </message>
    <message id="preview_order_label">
        <source>Order:</source>
        <translation>Order:</translation>
    </message>
    <message id="price_above_zero">
        <source>Price must be greater than 0</source>
        <translation>Price must be greater than 0</translation>
    </message>
    <message id="price_below_minimum">
        <source>Price cannot be lower than min price (%1)</source>
        <translation>Price cannot be lower than min price (%1)</translation>
    </message>
    <message id="print_error_notice">
        <source>Print error: %1</source>
        <translation>Print error: %1</translation>
    </message>
    <message id="print_failed_notice">
        <source>Print failed: %1</source>
        <translation>Print failed: %1</translation>
    </message>
    <message id="print_format_label">
        <source>Format:</source>
        <translation>Format:</translation>
    </message>
    <message id="print_preview_hint">
        <source>Choose how to print or download</source>
        <translation>Choose how to print or download</translation>
    </message>
    <message id="print_preview_title">
        <source>Print Preview — %1</source>
        <translation>Print Preview — %1</translation>
    </message>
    <message id="print_server_path_hint">
        <source>e.g. \\SERVER\PrinterName or //server/printer</source>
        <translation>e.g. \\SERVER\PrinterName or //server/printer</translation>
    </message>
    <message id="print_thermal">
        <source>Thermal</source>
        <translation>Thermal</translation>
    </message>
    <message id="printed_notice">
        <source>Printed successfully</source>
        <translation>Printed successfully</translation>
    </message>
    <message id="printed_thermal_notice">
        <source>Printed to thermal printer</source>
        <translation>Printed to thermal printer</translation>
    </message>
    <message id="printer_count" numerus="yes">
        <source>%n printer(s)</source>
        <translation>
            <numerusform>%n printer(s)</numerusform>
            <numerusform>%n printer(s)</numerusform>
        </translation>
    </message>
    <message id="printer_ip_hint">
        <source>e.g. 192.168.1.100</source>
        <translation>e.g. 192.168.1.100</translation>
    </message>
    <message id="printer_mode_bluetooth">
        <source>Bluetooth</source>
        <translation>Bluetooth</translation>
    </message>
    <message id="printer_mode_installed">
        <source>Installed Printer</source>
        <translation>Installed Printer</translation>
    </message>
    <message id="printer_mode_network_direct">
        <source>Network Direct (TCP/IP)</source>
        <translation>Network Direct (TCP/IP)</translation>
    </message>
    <message id="printer_mode_print_server">
        <source>Print Server</source>
        <translation>Print Server</translation>
    </message>
    <message id="printer_profile_deleted">
        <source>Profile deleted</source>
        <translation>Profile deleted</translation>
    </message>
    <message id="printer_profile_not_deleted">
        <source>Profile not deleted: %1</source>
        <translation>Profile not deleted: %1</translation>
    </message>
    <message id="printer_profile_not_saved">
        <source>Profile not saved: %1</source>
        <translation>Profile not saved: %1</translation>
    </message>
    <message id="printer_profile_saved">
        <source>Profile "%1" saved</source>
        <translation>Profile "%1" saved</translation>
    </message>
    <message id="printer_profiles_empty">
        <source>No profiles yet — tap Add Profile</source>
        <translation>No profiles yet — tap Add Profile</translation>
    </message>
    <message id="printer_profiles_unreadable">
        <source>The printer profiles could not be read (%1). Changes are off, so they are not overwritten.</source>
        <translation>The printer profiles could not be read (%1). Changes are off, so they are not overwritten.</translation>
    </message>
    <message id="printers_banner">
        <source>Create named printer profiles for each printing role: Cashier Bill, Kitchen, Administration, Waiter, Stock… Each profile can target an installed OS printer, a network printer, a print server, or Bluetooth.</source>
        <translation>Create named printer profiles for each printing role: Cashier Bill, Kitchen, Administration, Waiter, Stock… Each profile can target an installed OS printer, a network printer, a print server, or Bluetooth.</translation>
    </message>
    <message id="purchase_order_title">
        <source>PO #%1</source>
        <translation>PO #%1</translation>
    </message>
    <message id="quantity_above_zero">
        <source>Quantity must be greater than 0</source>
        <translation>Quantity must be greater than 0</translation>
    </message>
    <message id="quote_created_notice">
        <source>Quote %1 created successfully!</source>
        <translation>Quote %1 created successfully!</translation>
    </message>
    <message id="quote_not_created">
        <source>Failed to create quote: %1</source>
        <translation>Failed to create quote: %1</translation>
    </message>
    <message id="quote_title">
        <source>Quote %1</source>
        <translation>Quote %1</translation>
    </message>
    <message id="read_weight_now">
        <source>Read weight now</source>
        <translation>Read weight now</translation>
    </message>
    <message id="receipt_settings_not_saved">
        <source>Receipt settings not saved: %1</source>
        <translation>Receipt settings not saved: %1</translation>
    </message>
    <message id="receipt_settings_saved">
        <source>Receipt settings saved</source>
        <translation>Receipt settings saved</translation>
    </message>
    <message id="receipt_settings_unreadable">
        <source>The stored receipt settings could not be read (%1). Saving is off, so they are not overwritten.</source>
        <translation>The stored receipt settings could not be read (%1). Saving is off, so they are not overwritten.</translation>
    </message>
    <message id="register_closed_title">
        <source>Register Closed</source>
        <translation>Register Closed</translation>
    </message>
    <message id="register_is_closed">
        <source>Register is Closed</source>
        <translation>Register is Closed</translation>
    </message>
    <message id="register_session_missing">
        <source>No active register session.</source>
        <translation>No active register session.</translation>
    </message>
    <message id="reports_cashiers_printed">
        <source>Cashier report printed</source>
        <translation>Cashier report printed</translation>
    </message>
    <message id="reports_customers_printed">
        <source>Customer report printed</source>
        <translation>Customer report printed</translation>
    </message>
    <message id="reports_orders_average" numerus="yes">
        <source>%n orders  •  avg %1</source>
        <translation>
            <numerusform>%n order  •  avg %1</numerusform>
            <numerusform>%n orders  •  avg %1</numerusform>
        </translation>
    </message>
    <message id="reports_orders_subtotal" numerus="yes">
        <source>%n orders  •  subtotal %1</source>
        <translation>
            <numerusform>%n order  •  subtotal %1</numerusform>
            <numerusform>%n orders  •  subtotal %1</numerusform>
        </translation>
    </message>
    <message id="reports_shift_open_chip">
        <source>● Shift open %1</source>
        <translation>● Shift open %1</translation>
    </message>
    <message id="reports_since">
        <source>Since %1</source>
        <translation>Since %1</translation>
    </message>
    <message id="reports_summary_printed">
        <source>Summary printed</source>
        <translation>Summary printed</translation>
    </message>
    <message id="scale_barcode_example">
        <source>Example: %1%2%3  →  PLU: %4  |  %5: %6 %7</source>
        <translation>Example: %1%2%3  →  PLU: %4  |  %5: %6 %7</translation>
    </message>
    <message id="scale_connection_embedded">
        <source>Embedded Barcode</source>
        <translation>Embedded Barcode</translation>
    </message>
    <message id="scale_connection_network">
        <source>Network TCP %1:%2</source>
        <translation>Network TCP %1:%2</translation>
    </message>
    <message id="scale_connection_serial">
        <source>Serial %1@%2</source>
        <translation>Serial %1@%2</translation>
    </message>
    <message id="scale_ip_hint">
        <source>e.g. 192.168.1.150</source>
        <translation>e.g. 192.168.1.150</translation>
    </message>
    <message id="scale_prefix_tint">
        <source>Prefix: %1</source>
        <translation>Prefix: %1</translation>
    </message>
    <message id="scale_profile_deleted">
        <source>Scale profile deleted</source>
        <translation>Scale profile deleted</translation>
    </message>
    <message id="scale_profile_not_deleted">
        <source>Scale profile not deleted: %1</source>
        <translation>Scale profile not deleted: %1</translation>
    </message>
    <message id="scale_profile_not_saved">
        <source>Scale not saved: %1</source>
        <translation>Scale not saved: %1</translation>
    </message>
    <message id="scale_profile_saved">
        <source>Scale "%1" saved</source>
        <translation>Scale "%1" saved</translation>
    </message>
    <message id="scale_profiles_empty">
        <source>No scale profiles — tap Add Scale</source>
        <translation>No scale profiles — tap Add Scale</translation>
    </message>
    <message id="scale_profiles_unreadable">
        <source>The scale profiles could not be read (%1). Changes are off, so they are not overwritten.</source>
        <translation>The scale profiles could not be read (%1). Changes are off, so they are not overwritten.</translation>
    </message>
    <message id="scale_read_failed">
        <source>Scale read failed: %1</source>
        <translation>Scale read failed: %1</translation>
    </message>
    <message id="scale_scan_ports">
        <source>Probes ports 8000, 4001, 23 — typical CAS / Mettler / A&amp;D</source>
        <translation>Probes ports 8000, 4001, 23 — typical CAS / Mettler / A&amp;D</translation>
    </message>
    <message id="scale_weight_notice">
        <source>Scale "%1": %2</source>
        <translation>Scale "%1": %2</translation>
    </message>
    <message id="scales_banner">
        <source>Create one scale profile per physical scale. Multiple LAN scales can coexist — each profile is matched by its barcode prefix. EAN-13 barcodes can embed either Weight (used as qty) or Price.</source>
        <translation>Create one scale profile per physical scale. Multiple LAN scales can coexist — each profile is matched by its barcode prefix. EAN-13 barcodes can embed either Weight (used as qty) or Price.</translation>
    </message>
    <message id="scan_added">
        <source>Added %1</source>
        <translation>Added %1</translation>
    </message>
    <message id="scan_price_suffix">
        <source> · %1 (price barcode)</source>
        <translation> · %1 (price barcode)</translation>
    </message>
    <message id="scan_weight_suffix">
        <source> · %1 kg</source>
        <translation> · %1 kg</translation>
    </message>
    <message id="scanning_subnet">
        <source>Scanning subnet…</source>
        <translation>Scanning subnet…</translation>
    </message>
    <message id="select_customer_first">
        <source>Please select a customer first</source>
        <translation>Please select a customer first</translation>
    </message>
    <message id="select_option">
        <source>Select Option</source>
        <translation>Select Option</translation>
    </message>
    <message id="shift_check_failed">
        <source>Failed to check shift: %1</source>
        <translation>Failed to check shift: %1</translation>
    </message>
    <message id="shift_close_failed">
        <source>Failed to close shift: %1</source>
        <translation>Failed to close shift: %1</translation>
    </message>
    <message id="shift_closed_message">
        <source>Shift has been successfully closed.</source>
        <translation>Shift has been successfully closed.</translation>
    </message>
    <message id="shift_not_loaded">
        <source>Could not load shift: %1</source>
        <translation>Could not load shift: %1</translation>
    </message>
    <message id="shift_open_failed">
        <source>Failed to open shift: %1</source>
        <translation>Failed to open shift: %1</translation>
    </message>
    <message id="shift_report_title">
        <source>Shift Report — %1</source>
        <translation>Shift Report — %1</translation>
    </message>
    <message id="sku_value">
        <source>SKU: %1</source>
        <translation>SKU: %1</translation>
    </message>
    <message id="staff_role_branch_admin">
        <source>Branch Admin</source>
        <translation>Branch Admin</translation>
    </message>
    <message id="staff_role_branch_admin_description">
        <source>Full branch access excluding ownership</source>
        <translation>Full branch access excluding ownership</translation>
    </message>
    <message id="staff_role_branch_manager">
        <source>Branch Manager</source>
        <translation>Branch Manager</translation>
    </message>
    <message id="staff_role_branch_manager_description">
        <source>Manages staff, inventory and daily ops</source>
        <translation>Manages staff, inventory and daily ops</translation>
    </message>
    <message id="staff_role_branch_owner">
        <source>Branch Owner</source>
        <translation>Branch Owner</translation>
    </message>
    <message id="staff_role_branch_owner_description">
        <source>Owner-level — managed via web panel only</source>
        <translation>Owner-level — managed via web panel only</translation>
    </message>
    <message id="staff_role_cashier_description">
        <source>Processes sales at the register</source>
        <translation>Processes sales at the register</translation>
    </message>
    <message id="staff_role_waiter_description">
        <source>Takes orders and serves customers</source>
        <translation>Takes orders and serves customers</translation>
    </message>
    <message id="startup_failed">
        <source>Kortiva POS could not start.</source>
        <translation>Kortiva POS could not start.</translation>
    </message>
    <message id="tcp_scales_empty">
        <source>No configured TCP scales — add a Network TCP scale profile above</source>
        <translation>No configured TCP scales — add a Network TCP scale profile above</translation>
    </message>
    <message id="tenant_placeholder">
        <source>Tenant</source>
        <translation>Tenant</translation>
    </message>
    <message id="test_print_failed">
        <source>Test print failed: %1</source>
        <translation>Test print failed: %1</translation>
    </message>
    <message id="test_print_label">
        <source>Test print</source>
        <translation>Test print</translation>
    </message>
    <message id="test_print_sent">
        <source>Test sent to "%1"</source>
        <translation>Test sent to "%1"</translation>
    </message>
    <message id="test_receipt_printed">
        <source>Test receipt printed</source>
        <translation>Test receipt printed</translation>
    </message>
    <message id="thermal_print_failed_notice">
        <source>Thermal print failed: %1</source>
        <translation>Thermal print failed: %1</translation>
    </message>
    <message id="thermal_print_missing">
        <source>This document has no thermal print</source>
        <translation>This document has no thermal print</translation>
    </message>
    <message id="transaction_count_stat" numerus="yes">
        <source>%n Transactions</source>
        <translation>
            <numerusform>%n Transaction</numerusform>
            <numerusform>%n Transactions</numerusform>
        </translation>
    </message>
    <message id="unit_code_hint">
        <source>e.g. kg, pcs, l</source>
        <translation>e.g. kg, pcs, l</translation>
    </message>
    <message id="unit_name_required">
        <source>At least one name required</source>
        <translation>At least one name required</translation>
    </message>
    <message id="unknown_label">
        <source>Unknown</source>
        <translation>Unknown</translation>
    </message>
    <message id="unnamed_profile">
        <source>Unnamed</source>
        <translation>Unnamed</translation>
    </message>
    <message id="upload_logo_tooltip">
        <source>Upload</source>
        <translation>Upload</translation>
    </message>
    <message id="user_number">
        <source>User #%1</source>
        <translation>User #%1</translation>
    </message>
    <message id="variant_number">
        <source>Variant %1</source>
        <translation>Variant %1</translation>
    </message>
    <message id="virement_ref_hint">
        <source>Ex: VIR-2026-0001</source>
        <translation>Ex: VIR-2026-0001</translation>
    </message>
    <message id="scheduled_sync_failed">
        <source>Sync: %1</source>
        <translation>Sync: %1</translation>
    </message>
    <message id="retail_badge">
        <source>RET</source>
        <translation>RET</translation>
    </message>
    <message id="weight_display_unit">
        <source>KG</source>
        <translation>KG</translation>
    </message>
    <message id="wholesale_badge">
        <source>WS</source>
        <translation>WS</translation>
    </message>
    <message id="offline_change_refused">
        <source>A change saved offline was refused by the back office: %1</source>
        <translation>A change saved offline was refused by the back office: %1</translation>
    </message>
    <message id="queued_payment_beyond_due">
        <source>This payment is more than the %1 still due once the payments waiting to be sent are counted.</source>
        <translation>This payment is more than the %1 still due once the payments waiting to be sent are counted.</translation>
    </message>
    <message id="po_create_unconfirmed">
        <source>The back office had a problem (status %1) and may have kept this order. Save again: it will not be made twice.</source>
        <translation>The back office had a problem (status %1) and may have kept this order. Save again: it will not be made twice.</translation>
    </message>
    <message id="queued_change_gone">
        <source>This change is no longer waiting: refresh the list.</source>
        <translation>This change is no longer waiting: refresh the list.</translation>
    </message>
    <message id="queued_discard">
        <source>Discard</source>
        <translation>Discard</translation>
    </message>
    <message id="queued_discard_question">
        <source>Discard this change? It will not be sent to the back office.</source>
        <translation>Discard this change? It will not be sent to the back office.</translation>
    </message>
    <message id="queued_not_numbered">
        <source>Not numbered yet</source>
        <translation>Not numbered yet</translation>
    </message>
    <message id="queued_refused_action">
        <source>See why the back office refused it</source>
        <translation>See why the back office refused it</translation>
    </message>
    <message id="queued_refused_badge">
        <source>REFUSED</source>
        <translation>REFUSED</translation>
    </message>
    <message id="queued_refused_close">
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message id="queued_refused_hint">
        <source>Correct the record and save it to send the correction, send it again as it is, or discard it.</source>
        <translation>Correct the record and save it to send the correction, send it again as it is, or discard it.</translation>
    </message>
    <message id="queued_refused_intro">
        <source>This change was saved offline. When it was sent, the back office refused it:</source>
        <translation>This change was saved offline. When it was sent, the back office refused it:</translation>
    </message>
    <message id="queued_refused_tip">
        <source>Refused by the back office: %1</source>
        <translation>Refused by the back office: %1</translation>
    </message>
    <message id="queued_refused_title">
        <source>Refused by the back office</source>
        <translation>Refused by the back office</translation>
    </message>
    <message id="queued_send_again">
        <source>Send again</source>
        <translation>Send again</translation>
    </message>
    <message id="queued_waiting_badge">
        <source>WAITING</source>
        <translation>WAITING</translation>
    </message>
    <message id="queued_waiting_tip">
        <source>Saved offline — waiting to be sent to the back office</source>
        <translation>Saved offline — waiting to be sent to the back office</translation>
    </message>
    <message id="quote_create_unconfirmed">
        <source>The back office had a problem (status %1) and may have kept this quote. Save again: it will not be made twice.</source>
        <translation>The back office had a problem (status %1) and may have kept this quote. Save again: it will not be made twice.</translation>
    </message>
    <message id="sync_changes_refused" numerus="yes">
        <source>%n change(s) refused by the back office</source>
        <translation>
            <numerusform>%n change refused by the back office</numerusform>
            <numerusform>%n changes refused by the back office</numerusform>
        </translation>
    </message>
    <message id="sync_changes_waiting" numerus="yes">
        <source>%n change(s) waiting to be sent</source>
        <translation>
            <numerusform>%n change waiting to be sent</numerusform>
            <numerusform>%n changes waiting to be sent</numerusform>
        </translation>
    </message>
    <message id="offline_changes_sent" numerus="yes">
        <source>%n change(s) saved offline sent to the back office</source>
        <translation>
            <numerusform>%n change saved offline sent to the back office</numerusform>
            <numerusform>%n changes saved offline sent to the back office</numerusform>
        </translation>
    </message>
    <message id="bundle_components_elsewhere">
        <source>Bundle components are chosen in the back office, not at the terminal</source>
        <translation>Bundle components are chosen in the back office, not at the terminal</translation>
    </message>
    <message id="bundle_components_title">
        <source>Bundle Components</source>
        <translation>Bundle Components</translation>
    </message>
    <message id="category_parent_id">
        <source>Parent ID</source>
        <translation>Parent ID</translation>
    </message>
    <message id="product_category_label">
        <source>Category</source>
        <translation>Category</translation>
    </message>
    <message id="description_arabic_label">
        <source>Description (Arabic)</source>
        <translation>Description (Arabic)</translation>
    </message>
    <message id="description_english_label">
        <source>Description (English)</source>
        <translation>Description (English)</translation>
    </message>
    <message id="description_french_label">
        <source>Description (French)</source>
        <translation>Description (French)</translation>
    </message>
    <message id="parent_category_label">
        <source>Parent</source>
        <translation>Parent</translation>
    </message>
    <message id="network_error">
        <source>Network error</source>
        <translation>Network error</translation>
    </message>
    <message id="parent_none_top_level">
        <source>— None (Top Level) —</source>
        <translation>— None (Top Level) —</translation>
    </message>
    <message id="product_status_tax">
        <source>%1  ·  TVA %2%</source>
        <translation>%1  ·  TVA %2%</translation>
    </message>
    <message id="product_type_bundle">
        <source>📦 Box / Bundle</source>
        <translation>📦 Box / Bundle</translation>
    </message>
    <message id="product_type_service">
        <source>🔧 Service (No Stock)</source>
        <translation>🔧 Service (No Stock)</translation>
    </message>
    <message id="product_type_standard">
        <source>📦 Standard Product</source>
        <translation>📦 Standard Product</translation>
    </message>
    <message id="product_type_variable">
        <source>🎨 Variable Product</source>
        <translation>🎨 Variable Product</translation>
    </message>
    <message id="server_error">
        <source>Server error</source>
        <translation>Server error</translation>
    </message>
    <message id="badge_accepted">
        <source>Accepted</source>
        <translation>Accepted</translation>
    </message>
    <message id="badge_active">
        <source>Active</source>
        <translation>Active</translation>
    </message>
    <message id="badge_closed">
        <source>Closed</source>
        <translation>Closed</translation>
    </message>
    <message id="badge_completed">
        <source>Completed</source>
        <translation>Completed</translation>
    </message>
    <message id="badge_converted">
        <source>Converted</source>
        <translation>Converted</translation>
    </message>
    <message id="badge_expired">
        <source>Expired</source>
        <translation>Expired</translation>
    </message>
    <message id="badge_inactive">
        <source>Inactive</source>
        <translation>Inactive</translation>
    </message>
    <message id="badge_open">
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message id="badge_overdue">
        <source>Overdue</source>
        <translation>Overdue</translation>
    </message>
    <message id="badge_paid">
        <source>Paid</source>
        <translation>Paid</translation>
    </message>
    <message id="badge_refunded">
        <source>Refunded</source>
        <translation>Refunded</translation>
    </message>
    <message id="badge_rejected">
        <source>Rejected</source>
        <translation>Rejected</translation>
    </message>
    <message id="badge_sent">
        <source>Sent</source>
        <translation>Sent</translation>
    </message>
    <message id="badge_synced">
        <source>Synced</source>
        <translation>Synced</translation>
    </message>
    <message id="badge_unpaid">
        <source>Unpaid</source>
        <translation>Unpaid</translation>
    </message>
    <message id="stock_adjustment_failed">
        <source>Stock adjustment failed: %1</source>
        <translation>Stock adjustment failed: %1</translation>
    </message>
    <message id="stock_tracking_disabled">
        <source>Stock tracking is disabled</source>
        <translation>Stock tracking is disabled</translation>
    </message>
    <message id="stock_tracking_disabled_hint">
        <source>Turn on "%1" in the %2 tab to manage this product's stock</source>
        <translation>Turn on "%1" in the %2 tab to manage this product's stock</translation>
    </message>
    <message id="sync_failed">
        <source>Sync failed</source>
        <translation>Sync failed</translation>
    </message>
    <message id="unit_centimeter">
        <source>Centimeter</source>
        <translation>Centimeter</translation>
    </message>
    <message id="unit_gram">
        <source>Gram</source>
        <translation>Gram</translation>
    </message>
    <message id="unit_kilogram">
        <source>Kilogram</source>
        <translation>Kilogram</translation>
    </message>
    <message id="unit_liter">
        <source>Liter</source>
        <translation>Liter</translation>
    </message>
    <message id="unit_meter">
        <source>Meter</source>
        <translation>Meter</translation>
    </message>
    <message id="unit_milliliter">
        <source>Milliliter</source>
        <translation>Milliliter</translation>
    </message>
    <message id="unit_name_with_code">
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message id="unit_pieces">
        <source>Pieces</source>
        <translation>Pieces</translation>
    </message>
    <message id="unknown_error">
        <source>Unknown error</source>
        <translation>Unknown error</translation>
    </message>
    <message id="unreachable_server">
        <source>Unable to reach server. Working offline.</source>
        <translation>Unable to reach server. Working offline.</translation>
    </message>
    <message id="terminal_disk_full">
        <source>This terminal could not save it: its disk is full. Free some space and try again.</source>
        <translation>This terminal could not save it: its disk is full. Free some space and try again.</translation>
    </message>
    <message id="terminal_not_saved">
        <source>This terminal could not save it: its disk refused the write.</source>
        <translation>This terminal could not save it: its disk refused the write.</translation>
    </message>
    <message id="variant_creation_elsewhere">
        <source>Variants are created in the back office, not at the terminal</source>
        <translation>Variants are created in the back office, not at the terminal</translation>
    </message>
    <message id="variant_stock">
        <source>Stock: %1</source>
        <translation>Stock: %1</translation>
    </message>
    <message id="printed_orders_during_shift" numerus="yes">
        <source>ORDERS DURING SHIFT (%n)</source>
        <translation>
            <numerusform>ORDER DURING SHIFT (%n)</numerusform>
            <numerusform>ORDERS DURING SHIFT (%n)</numerusform>
        </translation>
    </message>
    <message id="customer_not_synced">
        <source>%1 (not synced)</source>
        <translation>%1 (not synced)</translation>
    </message>
    <message id="discount_fixed">
        <source>Fixed</source>
        <translation>Fixed</translation>
    </message>
    <message id="discount_percent">
        <source>Percent</source>
        <translation>Percent</translation>
    </message>
    <message id="paper_a4_standard">
        <source>A4 Standard</source>
        <translation>A4 Standard</translation>
    </message>
    <message id="paper_thermal_58">
        <source>Thermal 58mm</source>
        <translation>Thermal 58mm</translation>
    </message>
    <message id="paper_thermal_80">
        <source>Thermal 80mm</source>
        <translation>Thermal 80mm</translation>
    </message>
    <message id="po_add_payment_failed">
        <source>Failed to add payment: %1</source>
        <translation>Failed to add payment: %1</translation>
    </message>
    <message id="po_approve_failed_notice">
        <source>Failed to approve: %1</source>
        <translation>Failed to approve: %1</translation>
    </message>
    <message id="po_cancel_failed">
        <source>Failed to cancel: %1</source>
        <translation>Failed to cancel: %1</translation>
    </message>
    <message id="po_cancelled">
        <source>Purchase order cancelled</source>
        <translation>Purchase order cancelled</translation>
    </message>
    <message id="po_create_failed">
        <source>Failed to create: %1</source>
        <translation>Failed to create: %1</translation>
    </message>
    <message id="po_delete_failed">
        <source>Failed to delete: %1</source>
        <translation>Failed to delete: %1</translation>
    </message>
    <message id="po_deleted">
        <source>Purchase order deleted</source>
        <translation>Purchase order deleted</translation>
    </message>
    <message id="po_items_received">
        <source>Items received</source>
        <translation>Items received</translation>
    </message>
    <message id="po_not_found">
        <source>Purchase order not found</source>
        <translation>Purchase order not found</translation>
    </message>
    <message id="po_total_ht">
        <source>TOTAL HT</source>
        <translation>TOTAL HT</translation>
    </message>
    <message id="po_update_failed">
        <source>Failed to update: %1</source>
        <translation>Failed to update: %1</translation>
    </message>
    <message id="po_update_order_subtitle">
        <source>Update order #%1</source>
        <translation>Update order #%1</translation>
    </message>
    <message id="print_settings_saved">
        <source>Print settings saved ✓</source>
        <translation>Print settings saved ✓</translation>
    </message>
    <message id="quote_add_item_title">
        <source>Add Quote Item</source>
        <translation>Add Quote Item</translation>
    </message>
    <message id="quote_add_one_item">
        <source>Please add at least one item</source>
        <translation>Please add at least one item</translation>
    </message>
    <message id="quote_col_item">
        <source>Item</source>
        <translation>Item</translation>
    </message>
    <message id="quote_col_qty">
        <source>Qty</source>
        <translation>Qty</translation>
    </message>
    <message id="quote_col_tax">
        <source>Tax %</source>
        <translation>Tax %</translation>
    </message>
    <message id="quote_col_unit_price">
        <source>UNIT PRICE</source>
        <translation>UNIT PRICE</translation>
    </message>
    <message id="quote_confirm_save">
        <source>Confirm &amp; Save Quote</source>
        <translation>Confirm &amp; Save Quote</translation>
    </message>
    <message id="quote_copied_clipboard">
        <source>Quote content copied to clipboard (A4 format)</source>
        <translation>Quote content copied to clipboard (A4 format)</translation>
    </message>
    <message id="quote_create">
        <source>Create Quote</source>
        <translation>Create Quote</translation>
    </message>
    <message id="quote_create_subtitle">
        <source>Create a quote for your customer</source>
        <translation>Create a quote for your customer</translation>
    </message>
    <message id="quote_created_check">
        <source>Quote created ✓</source>
        <translation>Quote created ✓</translation>
    </message>
    <message id="quote_customer">
        <source>Customer</source>
        <translation>Customer</translation>
    </message>
    <message id="quote_date">
        <source>Quote Date</source>
        <translation>Quote Date</translation>
    </message>
    <message id="quote_details_title">
        <source>Quote Details</source>
        <translation>Quote Details</translation>
    </message>
    <message id="quote_discount">
        <source>Discount</source>
        <translation>Discount</translation>
    </message>
    <message id="quote_discount_type">
        <source>Disc. Type</source>
        <translation>Disc. Type</translation>
    </message>
    <message id="quote_download_export">
        <source>Download / Export</source>
        <translation>Download / Export</translation>
    </message>
    <message id="quote_edit_item_title">
        <source>Edit Item</source>
        <translation>Edit Item</translation>
    </message>
    <message id="quote_edit_title">
        <source>Edit Quote</source>
        <translation>Edit Quote</translation>
    </message>
    <message id="quote_items_heading">
        <source>QUOTE ITEMS</source>
        <translation>QUOTE ITEMS</translation>
    </message>
    <message id="quote_no_products_loaded">
        <source>No products loaded. Make sure the catalog is synced.</source>
        <translation>No products loaded. Make sure the catalog is synced.</translation>
    </message>
    <message id="quote_notes_hint">
        <source>Internal notes...</source>
        <translation>Internal notes...</translation>
    </message>
    <message id="quote_preview_date">
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message id="quote_preview_title">
        <source>Quote Preview</source>
        <translation>Quote Preview</translation>
    </message>
    <message id="quote_print">
        <source>Print Quote</source>
        <translation>Print Quote</translation>
    </message>
    <message id="quote_print_settings">
        <source>Print Settings</source>
        <translation>Print Settings</translation>
    </message>
    <message id="quote_qty_price_positive">
        <source>Quantity and price must be &gt; 0</source>
        <translation>Quantity and price must be &gt; 0</translation>
    </message>
    <message id="quote_save_error">
        <source>Error: %1</source>
        <translation>Error: %1</translation>
    </message>
    <message id="quote_search_products_hint">
        <source>Search products by name or SKU...</source>
        <translation>Search products by name or SKU...</translation>
    </message>
    <message id="quote_select_product">
        <source>Select product...</source>
        <translation>Select product...</translation>
    </message>
    <message id="quote_tax_rate">
        <source>Tax Rate %</source>
        <translation>Tax Rate %</translation>
    </message>
    <message id="quote_tax_tva">
        <source>Tax (TVA)</source>
        <translation>Tax (TVA)</translation>
    </message>
    <message id="quote_terms">
        <source>Terms &amp; Conditions</source>
        <translation>Terms &amp; Conditions</translation>
    </message>
    <message id="quote_terms_hint">
        <source>Payment terms...</source>
        <translation>Payment terms...</translation>
    </message>
    <message id="quote_unit_price">
        <source>Unit Price</source>
        <translation>Unit Price</translation>
    </message>
    <message id="quote_update">
        <source>Update Quote</source>
        <translation>Update Quote</translation>
    </message>
    <message id="quote_update_subtitle">
        <source>Update quote #%1</source>
        <translation>Update quote #%1</translation>
    </message>
    <message id="quote_updated_check">
        <source>Quote updated ✓</source>
        <translation>Quote updated ✓</translation>
    </message>
    <message id="quote_valid_qty_price">
        <source>Please enter valid quantity and price</source>
        <translation>Please enter valid quantity and price</translation>
    </message>
    <message id="quote_valid_until">
        <source>Valid Until</source>
        <translation>Valid Until</translation>
    </message>
    <message id="quote_valid_until_before">
        <source>The valid until date cannot be before the quote date</source>
        <translation>The valid until date cannot be before the quote date</translation>
    </message>
    <message id="quote_view_subtitle">
        <source>View quote #%1</source>
        <translation>View quote #%1</translation>
    </message>
    <message id="tva_percent">
        <source>TVA %</source>
        <translation>TVA %</translation>
    </message>
    <message id="walk_in">
        <source>Walk-in</source>
        <translation>Walk-in</translation>
    </message>
    <message id="walk_in_customer_hint">
        <source>Walk-in customer...</source>
        <translation>Walk-in customer...</translation>
    </message>
    <message id="po_receive_items_failed">
        <source>Failed to receive items: %1</source>
        <translation>Failed to receive items: %1</translation>
    </message>
    <message id="po_pack_units" numerus="yes">
        <source>%1 · %n units</source>
        <translation>
            <numerusform>%1 · %n unit</numerusform>
            <numerusform>%1 · %n units</numerusform>
        </translation>
    </message>
    <message id="po_enter_quantity_above_zero">
        <source>Enter a quantity above 0</source>
        <translation>Enter a quantity above 0</translation>
    </message>
    <message id="po_nothing_left_to_receive">
        <source>Nothing left to receive</source>
        <translation>Nothing left to receive</translation>
    </message>
    <message id="po_only_left_to_receive">
        <source>Only %1 left to receive</source>
        <translation>Only %1 left to receive</translation>
    </message>
    <message id="po_received_line">
        <source>Received %1 × %2 ✓</source>
        <translation>Received %1 × %2 ✓</translation>
    </message>
    <message id="history_detail_given_back">
        <source>Given back</source>
        <translation>Given back</translation>
    </message>
    <message id="purchase_order_waiting_to_be_sent">
        <source>This purchase order is waiting to be sent; try again once it has reached the back office.</source>
        <translation>This purchase order is waiting to be sent; try again once it has reached the back office.</translation>
    </message>
    <message id="quote_waiting_to_be_sent">
        <source>This quote is waiting to be sent; try again once it has reached the back office.</source>
        <translation>This quote is waiting to be sent; try again once it has reached the back office.</translation>
    </message>
    <message id="invoices_fetch_failed">
        <source>Failed to fetch invoices</source>
        <translation>Failed to fetch invoices</translation>
    </message>
    <message id="network_error_detail">
        <source>Network error: %1</source>
        <translation>Network error: %1</translation>
    </message>
    <message id="internet_connection_missing">
        <source>No internet connection. Please check your network.</source>
        <translation>No internet connection. Please check your network.</translation>
    </message>
    <message id="invoice_payment_record_failed">
        <source>Failed to record payment</source>
        <translation>Failed to record payment</translation>
    </message>
    <message id="purchase_order_approve_failed">
        <source>Failed to approve purchase order</source>
        <translation>Failed to approve purchase order</translation>
    </message>
    <message id="purchase_order_cancel_failed">
        <source>Failed to cancel purchase order</source>
        <translation>Failed to cancel purchase order</translation>
    </message>
    <message id="purchase_orders_fetch_failed">
        <source>Failed to fetch purchase orders</source>
        <translation>Failed to fetch purchase orders</translation>
    </message>
    <message id="purchase_payment_failed">
        <source>Failed to add payment</source>
        <translation>Failed to add payment</translation>
    </message>
    <message id="purchase_receive_failed">
        <source>Failed to receive items</source>
        <translation>Failed to receive items</translation>
    </message>
    <message id="quote_convert_failed">
        <source>Failed to convert quote</source>
        <translation>Failed to convert quote</translation>
    </message>
    <message id="quote_not_convertible">
        <source>Quote cannot be converted: %1</source>
        <translation>Quote cannot be converted: %1</translation>
    </message>
    <message id="quotes_fetch_failed">
        <source>Failed to fetch quotes</source>
        <translation>Failed to fetch quotes</translation>
    </message>
    <message id="request_refused">
        <source>the request was refused</source>
        <translation>the request was refused</translation>
    </message>
    <message id="saved_offline_will_sync">
        <source>Saved offline — will sync automatically when connected.</source>
        <translation>Saved offline — will sync automatically when connected.</translation>
    </message>
    <message id="server_refused_it">
        <source>the server refused it</source>
        <translation>the server refused it</translation>
    </message>
    <message id="shift_summary_refused">
        <source>Failed to get shift summary</source>
        <translation>Failed to get shift summary</translation>
    </message>
    <message id="suppliers_fetch_failed">
        <source>Failed to fetch suppliers</source>
        <translation>Failed to fetch suppliers</translation>
    </message>
    <message id="validation_error_detail">
        <source>Validation error: %1</source>
        <translation>Validation error: %1</translation>
    </message>
    <message id="cash_transaction_refused">
        <source>Failed to add cash transaction</source>
        <translation>Failed to add cash transaction</translation>
    </message>
    <message id="shift_close_refused">
        <source>Failed to close shift</source>
        <translation>Failed to close shift</translation>
    </message>
    <message id="shift_open_refused">
        <source>Failed to open shift</source>
        <translation>Failed to open shift</translation>
    </message>
    <message id="price_mode_ht">
        <source>HT</source>
        <translation>HT</translation>
    </message>
    <message id="price_mode_ttc">
        <source>TTC</source>
        <translation>TTC</translation>
    </message>
    <message id="quote_col_disc">
        <source>DISC</source>
        <translation>DISC</translation>
    </message>
    <message id="quote_total_discount">
        <source>DISCOUNT</source>
        <translation>DISCOUNT</translation>
    </message>
    <message id="stock_alert_low">
        <source>LOW</source>
        <translation>LOW</translation>
    </message>
    <message id="stock_alert_ok">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="stock_alert_out">
        <source>OUT</source>
        <translation>OUT</translation>
    </message>
    <message id="totals_tva">
        <source>TVA</source>
        <translation>TVA</translation>
    </message>
    <message id="value_not_available">
        <source>N/A</source>
        <translation>N/A</translation>
    </message>
    <message id="vat_tick">
        <source>TVA</source>
        <translation>TVA</translation>
    </message>
    <message id="categories_fetch_failed">
        <source>Failed to fetch categories</source>
        <translation>Failed to fetch categories</translation>
    </message>
    <message id="category_create_failed">
        <source>Failed to create category</source>
        <translation>Failed to create category</translation>
    </message>
    <message id="category_delete_failed">
        <source>Failed to delete category</source>
        <translation>Failed to delete category</translation>
    </message>
    <message id="category_id_label">
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message id="category_update_failed">
        <source>Failed to update category</source>
        <translation>Failed to update category</translation>
    </message>
    <message id="invoice_create_failed">
        <source>Failed to create invoice</source>
        <translation>Failed to create invoice</translation>
    </message>
    <message id="invoice_delete_failed">
        <source>Failed to delete invoice</source>
        <translation>Failed to delete invoice</translation>
    </message>
    <message id="invoice_update_failed">
        <source>Failed to update invoice</source>
        <translation>Failed to update invoice</translation>
    </message>
    <message id="terminal_configuration_missing">
        <source>No terminal configuration is stored on this device.</source>
        <translation>No terminal configuration is stored on this device.</translation>
    </message>
    <message id="preview_tax_id_line">
        <source>ICE: %1</source>
        <translation>ICE: %1</translation>
    </message>
    <message id="product_create_failed">
        <source>Failed to create product</source>
        <translation>Failed to create product</translation>
    </message>
    <message id="product_delete_failed">
        <source>Failed to delete product</source>
        <translation>Failed to delete product</translation>
    </message>
    <message id="product_update_failed">
        <source>Failed to update product</source>
        <translation>Failed to update product</translation>
    </message>
    <message id="products_fetch_failed">
        <source>Failed to fetch products</source>
        <translation>Failed to fetch products</translation>
    </message>
    <message id="quote_create_failed">
        <source>Failed to create quote</source>
        <translation>Failed to create quote</translation>
    </message>
    <message id="quote_delete_failed">
        <source>Failed to delete quote</source>
        <translation>Failed to delete quote</translation>
    </message>
    <message id="quote_update_failed">
        <source>Failed to update quote</source>
        <translation>Failed to update quote</translation>
    </message>
    <message id="stock_adjust_failed">
        <source>Failed to adjust stock</source>
        <translation>Failed to adjust stock</translation>
    </message>
    <message id="terminal_token_missing">
        <source>The terminal's API token is missing.</source>
        <translation>The terminal's API token is missing.</translation>
    </message>
    <message id="unit_create_failed">
        <source>Failed to create unit</source>
        <translation>Failed to create unit</translation>
    </message>
    <message id="unit_delete_failed">
        <source>Failed to delete unit</source>
        <translation>Failed to delete unit</translation>
    </message>
    <message id="unit_update_failed">
        <source>Failed to update unit</source>
        <translation>Failed to update unit</translation>
    </message>
    <message id="units_fetch_failed">
        <source>Failed to fetch units</source>
        <translation>Failed to fetch units</translation>
    </message>
    <message id="user_create_failed">
        <source>Failed to create user</source>
        <translation>Failed to create user</translation>
    </message>
    <message id="user_delete_failed">
        <source>Failed to delete user</source>
        <translation>Failed to delete user</translation>
    </message>
    <message id="user_update_failed">
        <source>Failed to update user</source>
        <translation>Failed to update user</translation>
    </message>
    <message id="users_fetch_failed">
        <source>Failed to fetch users</source>
        <translation>Failed to fetch users</translation>
    </message>
    <message id="users_reply_invalid">
        <source>Invalid response format</source>
        <translation>Invalid response format</translation>
    </message>
    <message id="users_reply_unexpected">
        <source>Unexpected response format</source>
        <translation>Unexpected response format</translation>
    </message>
    <message id="users_sync_failed">
        <source>Failed to sync users</source>
        <translation>Failed to sync users</translation>
    </message>
    <message id="movement_drop">
        <source>Drop</source>
        <translation>Drop</translation>
    </message>
    <message id="movement_float">
        <source>Float</source>
        <translation>Float</translation>
    </message>
    <message id="movement_payout">
        <source>Payout</source>
        <translation>Payout</translation>
    </message>
    <message id="movement_refund">
        <source>Refund</source>
        <translation>Refund</translation>
    </message>
    <message id="movement_sale">
        <source>Sale</source>
        <translation>Sale</translation>
    </message>
    <message id="tax_rate_choice">
        <source>TVA %1%</source>
        <translation>TVA %1%</translation>
    </message>
    <message id="tax_rate_exempt">
        <source>Exempt (0%)</source>
        <translation>Exempt (0%)</translation>
    </message>
    <message id="purchase_order_create_failed">
        <source>Failed to create purchase order</source>
        <translation>Failed to create purchase order</translation>
    </message>
    <message id="purchase_order_delete_failed">
        <source>Failed to delete purchase order</source>
        <translation>Failed to delete purchase order</translation>
    </message>
    <message id="purchase_order_update_failed">
        <source>Failed to update purchase order</source>
        <translation>Failed to update purchase order</translation>
    </message>
    <message id="server_record_without_id">
        <source>The back office sent a record without its id</source>
        <translation>The back office sent a record without its id</translation>
    </message>
    <message id="users_synced">
        <source>Synced</source>
        <translation>Synced</translation>
    </message>
    <message id="validation_failed">
        <source>Validation failed</source>
        <translation>Validation failed</translation>
    </message>
    <message id="category_create_unconfirmed">
        <source>The back office had a problem (status %1) and may have kept this category. Save again: it will not be made twice.</source>
        <translation>The back office had a problem (status %1) and may have kept this category. Save again: it will not be made twice.</translation>
    </message>
    <message id="invoice_payment_unconfirmed">
        <source>The back office had a problem (status %1) and may have taken this payment. Record it again: it will not be taken twice.</source>
        <translation>The back office had a problem (status %1) and may have taken this payment. Record it again: it will not be taken twice.</translation>
    </message>
    <message id="po_payment_unconfirmed">
        <source>The back office had a problem (status %1) and may have taken this payment. Record it again: it will not be taken twice.</source>
        <translation>The back office had a problem (status %1) and may have taken this payment. Record it again: it will not be taken twice.</translation>
    </message>
    <message id="po_approve_unconfirmed">
        <source>The back office had a problem (status %1) and may have approved this order. Approve it again: it will not be done twice.</source>
        <translation>The back office had a problem (status %1) and may have approved this order. Approve it again: it will not be done twice.</translation>
    </message>
    <message id="po_receive_unconfirmed">
        <source>The back office had a problem (status %1) and may have counted these goods. Receive them again: they will not be counted twice.</source>
        <translation>The back office had a problem (status %1) and may have counted these goods. Receive them again: they will not be counted twice.</translation>
    </message>
    <message id="product_create_unconfirmed">
        <source>The back office had a problem (status %1) and may have kept this product. Save again: it will not be made twice.</source>
        <translation>The back office had a problem (status %1) and may have kept this product. Save again: it will not be made twice.</translation>
    </message>
    <message id="unit_create_unconfirmed">
        <source>The back office had a problem (status %1) and may have kept this unit. Save again: it will not be made twice.</source>
        <translation>The back office had a problem (status %1) and may have kept this unit. Save again: it will not be made twice.</translation>
    </message>
    <message id="user_create_unconfirmed">
        <source>The back office had a problem (status %1) and may have kept this user. Save again: it will not be made twice.</source>
        <translation>The back office had a problem (status %1) and may have kept this user. Save again: it will not be made twice.</translation>
    </message>
    <message id="category_made_as_first_sent">
        <source>The category was made as “%1”. Your changes were not saved: edit it to change them.</source>
        <translation>The category was made as “%1”. Your changes were not saved: edit it to change them.</translation>
    </message>
    <message id="create_queued_as_first_sent">
        <source>Kept offline as “%1”, as first sent, to sync when connected. Your changes were not saved.</source>
        <translation>Kept offline as “%1”, as first sent, to sync when connected. Your changes were not saved.</translation>
    </message>
    <message id="product_made_as_first_sent">
        <source>The product was made as “%1”. Your changes were not saved: edit it to change them.</source>
        <translation>The product was made as “%1”. Your changes were not saved: edit it to change them.</translation>
    </message>
    <message id="unit_made_as_first_sent">
        <source>The unit was made as “%1”. Your changes were not saved: edit it to change them.</source>
        <translation>The unit was made as “%1”. Your changes were not saved: edit it to change them.</translation>
    </message>
    <message id="user_made_as_first_sent">
        <source>The user was made as “%1”. Your changes were not saved: edit the user to change them.</source>
        <translation>The user was made as “%1”. Your changes were not saved: edit the user to change them.</translation>
    </message>
    <message id="payment_queued_as_first_sent">
        <source>Payment of %1 saved offline as it was first sent, to sync when connected; the changes to the form were not sent.</source>
        <translation>Payment of %1 saved offline as it was first sent, to sync when connected; the changes to the form were not sent.</translation>
    </message>
    <message id="payment_recorded_as_first_sent">
        <source>Payment of %1 recorded as it was first sent; the changes to the form were not sent.</source>
        <translation>Payment of %1 recorded as it was first sent; the changes to the form were not sent.</translation>
    </message>
    <message id="po_received_as_first_sent">
        <source>Received %1 × %2 as it was first sent; the change to the quantity was not sent.</source>
        <translation>Received %1 × %2 as it was first sent; the change to the quantity was not sent.</translation>
    </message>
    <message id="list_may_be_out_of_date">
        <source>These figures may be out of date: the back office may have made a change that is not shown yet. They are read again when it answers.</source>
        <translation>These figures may be out of date: the back office may have made a change that is not shown yet. They are read again when it answers.</translation>
    </message>
    <message id="balance_may_be_out_of_date">
        <source>This balance may be out of date: the back office may have taken a payment that is not shown yet.</source>
        <translation>This balance may be out of date: the back office may have taken a payment that is not shown yet.</translation>
    </message>
    <message id="figures_may_be_out_of_date">
        <source>These figures may be out of date: the back office may have made a change that is not shown yet.</source>
        <translation>These figures may be out of date: the back office may have made a change that is not shown yet.</translation>
    </message>
    <message id="pending_may_be_out_of_date">
        <source>What is still to come may be out of date: the back office may have counted goods that are not shown yet.</source>
        <translation>What is still to come may be out of date: the back office may have counted goods that are not shown yet.</translation>
    </message>
    <message id="category_create_unconfirmed_untold">
        <source>No clear answer came from the back office, which may have kept this category. Save again: it will not be made twice.</source>
        <translation>No clear answer came from the back office, which may have kept this category. Save again: it will not be made twice.</translation>
    </message>
    <message id="invoice_payment_unconfirmed_untold">
        <source>No clear answer came from the back office, which may have taken this payment. Record it again: it will not be taken twice.</source>
        <translation>No clear answer came from the back office, which may have taken this payment. Record it again: it will not be taken twice.</translation>
    </message>
    <message id="po_approve_unconfirmed_untold">
        <source>No clear answer came from the back office, which may have approved this order. Approve it again: it will not be done twice.</source>
        <translation>No clear answer came from the back office, which may have approved this order. Approve it again: it will not be done twice.</translation>
    </message>
    <message id="po_create_unconfirmed_untold">
        <source>No clear answer came from the back office, which may have kept this order. Save again: it will not be made twice.</source>
        <translation>No clear answer came from the back office, which may have kept this order. Save again: it will not be made twice.</translation>
    </message>
    <message id="po_made_as_first_sent">
        <source>The purchase order was made as “%1”. Your changes were not saved: edit it to change them.</source>
        <translation>The purchase order was made as “%1”. Your changes were not saved: edit it to change them.</translation>
    </message>
    <message id="po_payment_unconfirmed_untold">
        <source>No clear answer came from the back office, which may have taken this payment. Record it again: it will not be taken twice.</source>
        <translation>No clear answer came from the back office, which may have taken this payment. Record it again: it will not be taken twice.</translation>
    </message>
    <message id="po_receive_unconfirmed_untold">
        <source>No clear answer came from the back office, which may have counted these goods. Receive them again: they will not be counted twice.</source>
        <translation>No clear answer came from the back office, which may have counted these goods. Receive them again: they will not be counted twice.</translation>
    </message>
    <message id="product_create_unconfirmed_untold">
        <source>No clear answer came from the back office, which may have kept this product. Save again: it will not be made twice.</source>
        <translation>No clear answer came from the back office, which may have kept this product. Save again: it will not be made twice.</translation>
    </message>
    <message id="quote_create_unconfirmed_untold">
        <source>No clear answer came from the back office, which may have kept this quote. Save again: it will not be made twice.</source>
        <translation>No clear answer came from the back office, which may have kept this quote. Save again: it will not be made twice.</translation>
    </message>
    <message id="quote_made_as_first_sent">
        <source>The quote was made as “%1”. Your changes were not saved: edit it to change them.</source>
        <translation>The quote was made as “%1”. Your changes were not saved: edit it to change them.</translation>
    </message>
    <message id="unit_create_unconfirmed_untold">
        <source>No clear answer came from the back office, which may have kept this unit. Save again: it will not be made twice.</source>
        <translation>No clear answer came from the back office, which may have kept this unit. Save again: it will not be made twice.</translation>
    </message>
    <message id="user_create_unconfirmed_untold">
        <source>No clear answer came from the back office, which may have kept this user. Save again: it will not be made twice.</source>
        <translation>No clear answer came from the back office, which may have kept this user. Save again: it will not be made twice.</translation>
    </message>
</context>
</TS>
