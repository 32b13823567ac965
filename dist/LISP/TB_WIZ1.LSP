;;; TB_WIZ1.LSP -- sets one attribute value in every reference of one block.
;;; Shipped with Kestrune; the title-block update wizard writes the lines that call it.
;;;
;;; Command TB_WIZ1 reads its answers from the command line, in this order:
;;;   1. the block name
;;;   2. the attribute tag (upper and lower case are the same)
;;;   3. the new value (blanks kept; an empty line gives an empty value)
;;; Every reference of the block in model space and in every layout is updated, frozen and
;;; locked layers included (a locked layer is unlocked for the change and locked again). A
;;; dynamic block's references, which the drawing keeps under anonymous names (*U...), are
;;; found by the block they were made from. A reference is counted as updated only when the
;;; drawing took the change. A block or attribute name left empty changes nothing, but its
;;; answers are still read, so a script stays in step with the questions.

;; NAME with the wildcard characters of ssget filters escaped, so that a block called
;; "A#1" selects only that block.
(defun kes_tb_literal (name / i ch out)
  (setq i   1
        out "")
  (while (<= i (strlen name))
    (setq ch (substr name i 1))
    (if (member ch '("#" "@" "." "*" "?" "~" "[" "]" "-" "," "`"))
      (setq out (strcat out "`" ch))
      (setq out (strcat out ch))
    )
    (setq i (1+ i))
  )
  out
)

;; The name of the block a reference shows: for a dynamic block's anonymous reference, the
;; dynamic block it was made from (the block record's AcDbBlockRepBTag data names it).
(defun kes_tb_effective (ename / name rec rep)
  (setq name (cdr (assoc 2 (entget ename))))
  (if (and (wcmatch name "`**")
           (setq rec (tblobjname "BLOCK" name))
           (setq rep (assoc -3 (entget (cdr (assoc 330 (entget rec))) '("AcDbBlockRepBTag"))))
           (setq rep (assoc 1005 (cdr (cadr rep))))
           (setq rep (handent (cdr rep))))
    (cdr (assoc 2 (entget rep)))
    name
  )
)

;; Locks (ON true) or unlocks the layer whose table record is REC; T when the drawing took it.
(defun kes_tb_lock (rec on / ed flags)
  (setq ed    (entget rec)
        flags (cdr (assoc 70 ed)))
  (if (entmod (subst (cons 70 (if on (logior flags 4) (logand flags (~ 4)))) (assoc 70 ed) ed))
    T
  )
)

;; entmod of ELIST with the locked ones of the LAYERS unlocked for it and locked again
;; afterwards; entmod's answer, nil when the object was not changed.
(defun kes_tb_entmod (elist layers / rec unlocked done)
  (foreach name layers
    (if (and (setq rec (tblobjname "LAYER" name))
             (= 4 (logand 4 (cdr (assoc 70 (entget rec)))))
             (kes_tb_lock rec nil))
      (setq unlocked (cons rec unlocked))
    )
  )
  (setq done (entmod elist))
  (foreach rec unlocked
    (kes_tb_lock rec T)
  )
  done
)

;; Sets the attribute TAG of the block reference ENAME to VALUE. Returns a list of two
;; numbers: the attributes changed and those the drawing refused.
(defun kes_tb_set (ename tag value / layer sub ed changed refused)
  (setq layer   (cdr (assoc 8 (entget ename)))
        sub     (entnext ename)
        changed 0
        refused 0)
  (while (and sub (/= (cdr (assoc 0 (setq ed (entget sub)))) "SEQEND"))
    (if (and (= (cdr (assoc 0 ed)) "ATTRIB") (= (strcase (cdr (assoc 2 ed))) tag))
      (if (kes_tb_entmod (subst (cons 1 value) (assoc 1 ed) ed) (list (cdr (assoc 8 ed)) layer))
        (setq changed (1+ changed))
        (setq refused (1+ refused))
      )
    )
    (setq sub (entnext sub))
  )
  (if (> changed 0)
    (entupd ename)
  )
  (list changed refused)
)

(defun C:TB_WIZ1 (/ *error* block tag value ss i ename counts n failed)
  (defun *error* (msg)
    (if (not (member msg '("Function cancelled" "quit / exit abort")))
      (princ (strcat "\nTB_WIZ1: " msg))
    )
    (princ)
  )
  (setq block (getstring T "\nBlock name: "))
  (setq tag (getstring T "\nAttribute tag: "))
  (setq value (getstring T "\nNew value: "))
  (setq n      0
        failed 0)
  (cond
    ((or (= block "") (= tag ""))
     (princ "\nTB_WIZ1: no block or attribute named; nothing changed.")
    )
    (T
     (setq ss (ssget "_X" (list '(0 . "INSERT") (cons 2 (strcat (kes_tb_literal block) ",`*U*")) '(66 . 1))))
     (if ss
       (progn
         (setq i   0
               tag (strcase tag))
         (while (< i (sslength ss))
           (setq ename (ssname ss i))
           (if (= (strcase (kes_tb_effective ename)) (strcase block))
             (progn
               (setq counts (kes_tb_set ename tag value))
               (cond
                 ((> (car counts) 0) (setq n (1+ n)))
                 ((> (cadr counts) 0) (setq failed (1+ failed)))
               )
             )
           )
           (setq i (1+ i))
         )
       )
     )
     (princ (strcat "\nTB_WIZ1: " (itoa n) " reference(s) of " block " updated"
                    (if (> failed 0) (strcat ", " (itoa failed) " could not be changed") "")
                    "."))
    )
  )
  (princ)
)

(princ)
